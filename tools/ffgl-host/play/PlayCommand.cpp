// `ffgl-host play`: the plugin live in a window, drawn into a framebuffer object the size of the
// window and copied to it, with the control panel on top. The window's context is the one the
// plugin's protocol asks for: compatibility for FFGL 1.5, 4.1 core profile for FFGL 2. On a
// resize an FFGL 1.5 instance is destroyed and made again at the new size, as 1.x hosts do, and
// gets the current values again; an FFGL 2 instance is told the new size with FF_RESIZE.
#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl2.h>
#include <imgui_impl_opengl3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "frames/FrameSender.h"
#include "frames/Settings.h"
#include "frames/Tempo.h"
#include "headless/HeadlessGL.h"
#include "play/ControlPanel.h"
#include "play/PlayAudio.h"
#include "plugin/CrashGuard.h"
#include "plugin/HostCalls.h"
#include "plugin/InputTexture.h"
#include "plugin/LoadedPlugin.h"
#include "png/PngFile.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

using Clock = std::chrono::steady_clock;

// GLFW reports reasons only through its callback, so the latest one is kept here for the messages
// Window throws.
std::string lastGlfwError;

void onGlfwError(int, const char* description) { lastGlfwError = description ? description : ""; }

// The window, its GL context and Dear ImGui with the renderer for that context, set up and torn
// down in order.
class Window {
 public:
  // The error callback is set before glfwInit so that a failure there has its reason recorded. The
  // context must be current before the ImGui renderer starts, and the GLFW backend is set up ahead
  // of the renderer.
  Window(int width, int height, const std::string& title, Protocol protocol)
      : core_(protocol.drawsInCoreProfile()) {
    glfwSetErrorCallback(onGlfwError);
    if (!glfwInit())
      throw HostError("cannot open a window (" + lastGlfwError +
                      "); without a display, run it under xvfb-run -a");
    if (core_) {
      glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
      glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
      glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
      glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    }
    window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!window_) {
      // A constructor that throws never gets its destructor run, so GLFW is ended here by hand.
      glfwTerminate();
      throw HostError(std::string("cannot open a window with an OpenGL ") +
                      (core_ ? "4.1 core-profile " : "") + "context (" + lastGlfwError + ")");
    }
    glfwMakeContextCurrent(window_);
    // Buffer swaps wait for the display's refresh, which paces the loop in runPlay.
    glfwSwapInterval(1);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left behind
    ImGui::StyleColorsDark();
    ImGui_ImplGlfw_InitForOpenGL(window_, true);
    if (core_)
      ImGui_ImplOpenGL3_Init("#version 410 core");
    else
      ImGui_ImplOpenGL2_Init();
  }
  // Undoes the constructor in reverse: the renderer frees its GL objects while the context still
  // exists, and the window goes before GLFW ends.
  ~Window() {
    if (core_)
      ImGui_ImplOpenGL3_Shutdown();
    else
      ImGui_ImplOpenGL2_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window_);
    glfwTerminate();
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  GLFWwindow* handle() const { return window_; }

  void newGuiFrame() {
    if (core_)
      ImGui_ImplOpenGL3_NewFrame();
    else
      ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
  }

  void renderGui() {
    ImGui::Render();
    if (core_)
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    else
      ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
  }

 private:
  bool core_;
  GLFWwindow* window_ = nullptr;
};

// The plugin's instance and the framebuffer it draws into, remade together on a resize.
struct Stage {
  // Members are destroyed in reverse order, so if an exception ends the run the instance goes
  // first, before the textures and framebuffer it uses.
  std::unique_ptr<headless::Framebuffer> framebuffer;
  std::unique_ptr<InputTexture> inputs;
  std::unique_ptr<Instance> instance;

  driver::DrawTarget target() const {
    return {framebuffer->name(), inputs->count(), inputs->records()};
  }
};

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One play: the plugin's parameters with the values they have now, the window with its panel,
// the stage the plugin draws on, and what it hears; driven frame by frame until the window
// closes, Escape is pressed or --frames are done.
class Play {
 public:
  Play(const CommandLine& line, const LoadedPlugin& plugin)
      : line_(line),
        plugin_(plugin),
        table_(ParameterTable::read(plugin.module(), plugin.protocol())),
        sets_(resolveSets(table_, line)),
        schedule_(resolveSchedule(table_, line, -1.0)),
        tempo_(line, plugin.protocol()),
        audio_(line, table_),
        sender_(schedule_, plugin.supports(FF_CAP_SETTIME), tempo_),
        inputFrames_(inputFramesFor(plugin.capability(FF_CAP_MINIMUMINPUTFRAMES))),
        values_(defaultValues()),
        window_(line.width, line.height, "ffgl-host: " + plugin.identity().name, plugin.protocol()),
        panel_(table_, plugin.identity()) {
    panel_.showTexts(values_);
  }

  // The frames, until the play ends; the seconds they took.
  double run() {
    audio_.start();
    status_.hasAudio = audio_.hears();
    start_ = previous_ = Clock::now();
    while (!glfwWindowShouldClose(window_.handle()) && (line_.frames < 0 || frames_ < line_.frames))
      if (!frame()) break;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    audio_.stop();
    return elapsed;
  }

  // Ends the instance and its stage, writes the screenshot; the summary line.
  std::string finish(double elapsed) {
    stage_.instance.reset();  // the instance goes first, then its inputs and framebuffer
    stage_.inputs.reset();
    stage_.framebuffer.reset();
    std::string summary = "played " + std::to_string(frames_) + " frames";
    char text[64];
    std::snprintf(text, sizeof text, " in %.2f s (%.1f fps)", elapsed,
                  elapsed > 0 ? frames_ / elapsed : 0.0);
    summary += text;
    summary += audio_.summary();
    if (line_.screenshot.empty() || screenshot_.empty()) return summary;
    std::string error;
    if (!pngfile::write(line_.screenshot, {screenshot_.data(), status_.width, status_.height, true},
                        pngfile::Channels::Rgb, error))
      throw HostError(error);
    return summary + "; screenshot " + line_.screenshot;
  }

 private:
  std::vector<ParameterValue> defaultValues() {
    std::vector<ParameterValue> values;
    for (const auto& parameter : table_.all()) values.push_back(table_.defaultValue(parameter));
    for (const Setting& setting : sets_) {
      if (setting.press)
        schedule_.pressNow(setting);
      else
        values[setting.parameter->index] = setting.value;
    }
    return values;
  }

  // One frame of the window: false when the user asks to stop.
  bool frame() {
    glfwPollEvents();
    if (glfwGetKey(window_.handle(), GLFW_KEY_ESCAPE) == GLFW_PRESS) return false;
    int width = 0, height = 0;
    glfwGetFramebufferSize(window_.handle(), &width, &height);
    if (width <= 0 || height <= 0) {  // minimised: nothing to draw into
      glfwWaitEventsTimeout(0.1);
      return true;
    }
    fitStage(width, height);
    window_.newGuiFrame();
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) return false;
    if (!ImGui::GetIO().WantCaptureKeyboard && ImGui::IsKeyPressed('H')) panelShown_ = !panelShown_;
    if (panelShown_) takePanelChanges();
    sendFrame();
    present(width, height);
    const Clock::time_point now = Clock::now();
    status_.frameMs = std::chrono::duration<double, std::milli>(now - previous_).count();
    previous_ = now;
    ++frames_;
    return true;
  }

  // A stage of the window's size: an FFGL 2 instance is told a new size with FF_RESIZE; an FFGL
  // 1.5 instance is destroyed and made again, as 1.x hosts do, and gets the values again.
  void fitStage(int width, int height) {
    if (!stage_.instance) return instantiate(width, height);
    if (width == status_.width && height == status_.height) return;
    if (plugin_.protocol().has(FF_RESIZE))
      resizeTo(width, height);
    else
      instantiate(width, height);
  }

  void instantiate(int width, int height) {
    stage_.instance.reset();  // FF_DEINSTANTIATEGL first, as 1.x hosts do on a size change
    makeSurfaces(width, height);
    stage_.instance = makeInstance(plugin_.module(), width, height);
    sendAll();
    ++status_.instantiations;
  }

  void resizeTo(int width, int height) {
    makeSurfaces(width, height);
    resize(*stage_.instance, width, height);
    ++status_.resizes;
  }

  // The framebuffer and the input frames of a new size.
  void makeSurfaces(int width, int height) {
    stage_.framebuffer = std::make_unique<headless::Framebuffer>(width, height);
    stage_.inputs = std::make_unique<InputTexture>(width, height, inputFrames_);
    status_.width = width;
    status_.height = height;
  }

  void sendAll() {
    for (const auto& parameter : table_.all())
      if (!parameter.isBuffer())
        setParameter(*stage_.instance, parameter, values_[parameter.index]);
  }

  // What the user changed on the panel: a reset of every default, values sent at once, presses
  // queued for the frame.
  void takePanelChanges() {
    bool resetDefaults = false;
    const std::vector<Setting> changes =
        panel_.build(values_, *stage_.instance, status_, resetDefaults);
    if (resetDefaults) {
      for (const auto& parameter : table_.all())
        values_[parameter.index] = table_.defaultValue(parameter);
      sendAll();
      panel_.showTexts(values_);
    }
    for (const Setting& change : changes) {
      if (change.press) {
        schedule_.pressNow(change);
      } else {
        values_[change.parameter->index] = change.value;
        setParameter(*stage_.instance, change);
      }
    }
  }

  // The frame's calls at the show time, timed for the panel; the settings they sent are kept.
  void sendFrame() {
    const double showTime = std::chrono::duration<double>(Clock::now() - start_).count();
    stage_.framebuffer->bind();
    const std::optional<driver::Audio> audio = audio_.at(showTime);
    const Clock::time_point before = Clock::now();
    const std::vector<Setting> sent =
        sender_.send(*stage_.instance, showTime, audio, stage_.target());
    status_.pluginMs = millisecondsSince(before);
    status_.audioDb = audio_.levelAt(showTime);
    for (const Setting& setting : sent) {
      values_[setting.parameter->index] = setting.value;
      if (setting.parameter->isText()) panel_.showTexts(values_);
    }
  }

  // The frame copied into the window, the panel drawn over it, the window's picture kept for
  // --screenshot, and shown.
  void present(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stage_.framebuffer->name());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    window_.renderGui();
    if (!line_.screenshot.empty()) {
      screenshot_.resize(static_cast<size_t>(width) * height * 4);
      glReadBuffer(GL_BACK);
      glPixelStorei(GL_PACK_ALIGNMENT, 4);
      glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, screenshot_.data());
    }
    glfwSwapBuffers(window_.handle());
  }

  const CommandLine& line_;
  const LoadedPlugin& plugin_;
  const ParameterTable table_;
  const std::vector<Setting> sets_;
  Schedule schedule_;
  const Tempo tempo_;
  PlayAudio audio_;
  FrameSender sender_;
  const FFUInt32 inputFrames_;
  std::vector<ParameterValue> values_;  // each parameter's value now, by index
  Window window_;
  ControlPanel panel_;
  Stage stage_;
  PanelStatus status_;
  bool panelShown_ = true;
  std::vector<uint8_t> screenshot_;
  Clock::time_point start_;
  Clock::time_point previous_;
  long frames_ = 0;
};

}  // namespace

int runPlay(const CommandLine& line) {
  installCrashGuard();
  const LoadedPlugin plugin(line.module);
  plugin.requireOpenGLFrames();
  Play play(line, plugin);
  const double elapsed = play.run();
  std::printf("%s\n", play.finish(elapsed).c_str());
  return 0;
}

}  // namespace ffglhost
