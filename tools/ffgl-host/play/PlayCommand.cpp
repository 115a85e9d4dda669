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
#include "headless/HeadlessGL.h"
#include "play/ControlPanel.h"
#include "play/PlayAudio.h"
#include "plugin/CrashGuard.h"
#include "plugin/InputTexture.h"
#include "plugin/Instance.h"
#include "plugin/Plugin.h"
#include "png/PngFile.h"
#include "shared/Errors.h"
#include "shared/Settings.h"
#include "shared/Tempo.h"

namespace ffglhost {
namespace {

using Clock = std::chrono::steady_clock;

std::string lastGlfwError;

void onGlfwError(int, const char* description) { lastGlfwError = description ? description : ""; }

// The window, its GL context and Dear ImGui with the renderer for that context, set up and torn
// down in order.
class Window {
 public:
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
      glfwTerminate();
      throw HostError(std::string("cannot open a window with an OpenGL ") +
                      (core_ ? "4.1 core-profile " : "") + "context (" + lastGlfwError + ")");
    }
    glfwMakeContextCurrent(window_);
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
  std::unique_ptr<headless::Framebuffer> framebuffer;
  std::unique_ptr<InputTexture> inputs;
  std::unique_ptr<Instance> instance;
};

void sendAll(Instance& instance, const ParameterTable& table,
             const std::vector<ParameterValue>& values) {
  for (const auto& parameter : table.all())
    if (!parameter.isBuffer()) instance.set(parameter, values[parameter.index]);
}

void remember(std::vector<ParameterValue>& values, const Setting& setting) {
  values[setting.parameter->index] = setting.value;
}

}  // namespace

int runPlay(const CommandLine& line) {
  installCrashGuard();
  Plugin plugin(line.module);
  plugin.requireOpenGLFrames();
  const ParameterTable table = ParameterTable::read(plugin.module(), plugin.protocol());
  const std::vector<Setting> sets = resolveSets(table, line);
  Schedule schedule = resolveSchedule(table, line, -1.0);
  const Tempo tempo(line, plugin.protocol());
  PlayAudio audio(line, table);
  const bool sendTime = plugin.supports(FF_CAP_SETTIME);
  const FFUInt32 inputFrames = inputFramesFor(plugin.capability(FF_CAP_MINIMUMINPUTFRAMES));

  std::vector<ParameterValue> values;
  for (const auto& parameter : table.all()) values.push_back(table.defaultValue(parameter));
  for (const Setting& setting : sets) {
    if (setting.press)
      schedule.pressNow(setting);
    else
      remember(values, setting);
  }

  Window window(line.width, line.height, "ffgl-host: " + plugin.identity().name, plugin.protocol());
  ControlPanel panel(table, plugin.identity());
  panel.showTexts(values);
  Stage stage;
  PanelStatus status;
  bool panelShown = true;
  std::vector<uint8_t> screenshot;

  auto instantiate = [&](int width, int height) {
    stage.instance.reset();  // FF_DEINSTANTIATEGL first, as 1.x hosts do on a size change
    stage.framebuffer = std::make_unique<headless::Framebuffer>(width, height);
    stage.inputs = std::make_unique<InputTexture>(width, height, inputFrames);
    stage.instance = std::make_unique<Instance>(plugin.module(), width, height);
    sendAll(*stage.instance, table, values);
    status.width = width;
    status.height = height;
    ++status.instantiations;
  };
  auto resize = [&](int width, int height) {
    stage.framebuffer = std::make_unique<headless::Framebuffer>(width, height);
    stage.inputs = std::make_unique<InputTexture>(width, height, inputFrames);
    stage.instance->resize(width, height);
    status.width = width;
    status.height = height;
    ++status.resizes;
  };

  audio.start();
  status.hasAudio = audio.hears();
  const Clock::time_point start = Clock::now();
  Clock::time_point previous = start;
  long frames = 0;
  while (!glfwWindowShouldClose(window.handle()) && (line.frames < 0 || frames < line.frames)) {
    glfwPollEvents();
    if (glfwGetKey(window.handle(), GLFW_KEY_ESCAPE) == GLFW_PRESS) break;
    int width = 0, height = 0;
    glfwGetFramebufferSize(window.handle(), &width, &height);
    if (width <= 0 || height <= 0) {  // minimised: nothing to draw into
      glfwWaitEventsTimeout(0.1);
      continue;
    }
    if (!stage.instance)
      instantiate(width, height);
    else if (width != status.width || height != status.height)
      plugin.protocol().has(FF_RESIZE) ? resize(width, height) : instantiate(width, height);

    window.newGuiFrame();
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) break;
    if (!ImGui::GetIO().WantCaptureKeyboard && ImGui::IsKeyPressed('H')) panelShown = !panelShown;
    bool resetDefaults = false;
    std::vector<Setting> changes;
    if (panelShown) changes = panel.build(values, *stage.instance, status, resetDefaults);
    if (resetDefaults) {
      for (const auto& parameter : table.all()) {
        values[parameter.index] = table.defaultValue(parameter);
        if (!parameter.isBuffer()) stage.instance->set(parameter, values[parameter.index]);
      }
      panel.showTexts(values);
    }
    for (const Setting& change : changes) {
      if (change.press) {
        schedule.pressNow(change);
      } else {
        remember(values, change);
        stage.instance->set(*change.parameter, change.value);
      }
    }

    const double showTime = std::chrono::duration<double>(Clock::now() - start).count();
    for (const Setting& setting : schedule.due(showTime)) {
      remember(values, setting);
      stage.instance->set(*setting.parameter, setting.value);
      if (setting.parameter->isText()) panel.showTexts(values);
    }
    if (sendTime) stage.instance->setTime(showTime);
    if (tempo.given()) stage.instance->setBeat(tempo.beatsPerMinute(), tempo.barPhase(showTime));
    status.audioDb = audio.feed(*stage.instance, showTime);

    stage.framebuffer->bind();
    const Clock::time_point before = Clock::now();
    stage.instance->processFrame(stage.framebuffer->name(), stage.inputs->count(),
                                 stage.inputs->records());
    status.pluginMs = std::chrono::duration<double, std::milli>(Clock::now() - before).count();

    glBindFramebuffer(GL_READ_FRAMEBUFFER, stage.framebuffer->name());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    window.renderGui();

    if (!line.screenshot.empty()) {
      screenshot.resize(static_cast<size_t>(width) * height * 4);
      glReadBuffer(GL_BACK);
      glPixelStorei(GL_PACK_ALIGNMENT, 4);
      glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, screenshot.data());
    }
    glfwSwapBuffers(window.handle());

    const Clock::time_point now = Clock::now();
    status.frameMs = std::chrono::duration<double, std::milli>(now - previous).count();
    previous = now;
    ++frames;
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  audio.stop();
  const int shotWidth = status.width, shotHeight = status.height;
  stage.instance.reset();
  stage.inputs.reset();
  stage.framebuffer.reset();

  std::string summary = "played " + std::to_string(frames) + " frames";
  char text[64];
  std::snprintf(text, sizeof text, " in %.2f s (%.1f fps)", elapsed,
                elapsed > 0 ? frames / elapsed : 0.0);
  summary += text;
  summary += audio.summary();
  if (!line.screenshot.empty() && !screenshot.empty()) {
    std::string error;
    if (!pngfile::write(line.screenshot, {screenshot.data(), shotWidth, shotHeight, true},
                        pngfile::Channels::Rgb, error))
      throw HostError(error);
    summary += "; screenshot " + line.screenshot;
  }
  std::printf("%s\n", summary.c_str());
  return 0;
}

}  // namespace ffglhost
