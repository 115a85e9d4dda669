// `ffgl-host play`: the plugin live in a window, drawn into a framebuffer object the size of the
// window and copied to it, with the control panel on top. A resize destroys the instance and
// makes a new one at the new size, as 1.x hosts do, and sends it the current values again.
#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl2.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "platform/egl/HeadlessGL.h"
#include "play/ControlPanel.h"
#include "plugin/CrashGuard.h"
#include "plugin/InputTexture.h"
#include "plugin/Instance.h"
#include "plugin/Plugin.h"
#include "png/PngFile.h"
#include "shared/Errors.h"
#include "shared/Settings.h"

namespace ffglhost {
namespace {

using Clock = std::chrono::steady_clock;

std::string lastGlfwError;

void onGlfwError(int, const char* description) { lastGlfwError = description ? description : ""; }

// The window, its GL context and Dear ImGui, set up and torn down in order.
class Window {
 public:
  Window(int width, int height, const std::string& title) {
    glfwSetErrorCallback(onGlfwError);
    if (!glfwInit())
      throw HostError("cannot open a window (" + lastGlfwError +
                      "); without a display, run it under xvfb-run -a");
    window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!window_) {
      glfwTerminate();
      throw HostError("cannot open a window with an OpenGL context (" + lastGlfwError + ")");
    }
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(1);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left behind
    ImGui::StyleColorsDark();
    ImGui_ImplGlfw_InitForOpenGL(window_, true);
    ImGui_ImplOpenGL2_Init();
  }
  ~Window() {
    ImGui_ImplOpenGL2_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window_);
    glfwTerminate();
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  GLFWwindow* handle() const { return window_; }

 private:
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
  for (const auto& parameter : table.all()) instance.set(parameter, values[parameter.index]);
}

void remember(std::vector<ParameterValue>& values, const Setting& setting) {
  values[setting.parameter->index] = setting.value;
}

}  // namespace

int runPlay(const CommandLine& line) {
  installCrashGuard();
  Plugin plugin(line.module);
  if (!plugin.supports(FF_CAP_PROCESSOPENGL))
    throw HostError("the plugin does not draw with OpenGL (FF_CAP_PROCESSOPENGL answered no)");
  const ParameterTable table = ParameterTable::read(plugin.module());
  const std::vector<Setting> sets = resolveSets(table, line);
  Schedule schedule = resolveSchedule(table, line, -1.0);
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

  Window window(line.width, line.height, "ffgl-host: " + plugin.identity().name);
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
    if (!stage.instance || width != status.width || height != status.height)
      instantiate(width, height);

    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) break;
    if (!ImGui::GetIO().WantCaptureKeyboard && ImGui::IsKeyPressed('H')) panelShown = !panelShown;
    bool resetDefaults = false;
    std::vector<Setting> changes;
    if (panelShown) changes = panel.build(values, *stage.instance, status, resetDefaults);
    if (resetDefaults) {
      for (const auto& parameter : table.all()) {
        values[parameter.index] = table.defaultValue(parameter);
        stage.instance->set(parameter, values[parameter.index]);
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
    ImGui::Render();
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());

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
  const int shotWidth = status.width, shotHeight = status.height;
  stage.instance.reset();
  stage.inputs.reset();
  stage.framebuffer.reset();

  std::string summary = "played " + std::to_string(frames) + " frames";
  char text[64];
  std::snprintf(text, sizeof text, " in %.2f s (%.1f fps)", elapsed,
                elapsed > 0 ? frames / elapsed : 0.0);
  summary += text;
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
