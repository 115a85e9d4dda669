#include "scene/App.h"

#include <cmath>

#include "bridge/ofFFGLWindow.h"
#include "platform/of/ofAppRunner.h"
#include "platform/of/ofMath.h"
#include "platform/runtime/Random.h"

namespace {

constexpr float kFullTurn = 360.0f;  // degrees
// Beyond a few turns the angle is reduced by a remainder first, so the wrap loops below always
// end; within that range they wrap one turn at a time, exactly as before.
constexpr float kRemainderThreshold = 16.0f * kFullTurn;

}  // namespace

App::App(std::unique_ptr<SceneRenderer> renderer) : renderer_(std::move(renderer)) {
  // Each field holds its initial value before it is declared: that value is the host's default.
  beginParameterGroup("Burst");
  addFloatParameter("spawn radius", &spawnRadius, 2.0f, 25.0f, {1, ""});
  addFloatParameter("power", &power, 10.0f, 70.0f, {0, ""});
  addFloatParameter("randomness", &randomness, 0.0f, 1.0f, {2, ""});
  addFloatParameter("duration", &duration, 1.0f, 5.0f, {1, " s"});
  addFloatParameter("particle size", &particleSize, 5.0f, 130.0f, {0, " px"});
  beginParameterGroup("Launch");
  addBoolParameter("auto shoot", &autoShoot);
  addEventParameter("shoot", &shootTrigger.value);
  beginParameterGroup("Camera");
  addFloatParameter("rotation", &rotation, -90.0f, 90.0f, {0, "\u00B0"});
  addFloatParameter("orbit speed", &orbitSpeed, -180.0f, 180.0f, {0, "\u00B0/s"});
  beginParameterGroup("Look");
  addBoolParameter("sky flash", &skyFlash);
  addBoolParameter("blink", &blink);
  nextSlot = 0;
  flashLevel = 0.0f;
}

App::~App() = default;

void App::declareLaunchOnBeat() {
  beginParameterGroup("Beat");
  addBoolParameter("launch on beat", &launchOnBeat);
}

void App::declareAudio() {
  audio_ = std::make_unique<AudioLauncher>();
  beginParameterGroup("Audio");
  addBufferParameter("audio", audio_->bins, AudioLauncher::kBins, true);
  addBoolParameter("launch on audio", &audio_->launchOnAudio);
  addFloatParameter("sensitivity", &audio_->sensitivity, 0.0f, 1.0f, {0, "%", 100.0f});
  addOptionParameter("audio band", &audio_->band, AudioLauncher::bandNames());
}

void App::declareOutput() {
  scaleToOutput = true;
  beginParameterGroup("Output");
  addBoolParameter("scale to output", &scaleToOutput);
}

void App::setup() {
  nextSlot = 0;
  for (Firework& slot : slots) {
    slot.setMaxParticles(kSparksPerSlot);
    slot.addListener(this);
  }
  if (renderer_) renderer_->setUp(kPointCapacity);
}

void App::exit() {
  if (renderer_) renderer_->tearDown();
}

void App::update() {
  // 1. A change of "shoot" in either direction launches one rocket.
  if (shootTrigger.hasChanged()) shoot();
  // 2. The first interval is drawn on the first update, whether or not "auto shoot" is on.
  if (!shootIntervalDrawn) {
    shootInterval = ofRandom(1.0f, 3.0f);
    shootIntervalDrawn = true;
  }
  // 3. The beat clock runs whether or not anything waits for it; it draws no random number.
  const double frameTime = ofGetLastFrameTime();
  beatClock_.advance(frameTime);
  // 4. An onset in the host's audio launches at once; while onsets come, the timer waits.
  bool audioLeading = false;
  if (audio_) {
    audio_->hear(frameTime);
    if (audio_->launchesNow()) shoot();
    audioLeading = audio_->isLeading();
  }
  // 5. The timer runs only while "auto shoot" is on.
  if (autoShoot && !audioLeading) launchOnTimer(beatClock_.beatBegan());
  // 6. Launches above start with the settings handed over in the previous update.
  updateSlots();
}

void App::launchOnTimer(bool onBeat) {
  // With "launch on beat" on and a tempo from the host, a launch whose interval is over waits
  // for the next beat. The draws below are the same, only later, so a show without a tempo, or
  // with the switch off, draws exactly the numbers it always did.
  const bool waitForBeat = launchOnBeat && beatClock_.hasStarted();
  if (shootTimer > shootInterval && (!waitForBeat || onBeat)) {
    shootTimer = 0.0;
    shootInterval = ofRandom(1.0f, 3.0f);
    const int rockets = 1 + runtime::randomNext() % 2;
    for (int i = 0; i < rockets; ++i) shoot();
  }
  shootTimer += ofGetLastFrameTime();
}

void App::parameterElementChanged(AppParameter& parameter, int) {
  // A host writes its spectrum bin by bin before a frame: the update hears it once, whole.
  if (audio_ && parameter.address == audio_->bins) audio_->binWritten();
}

void App::sampleRateChanged(float samplesPerSecond) {
  if (audio_) audio_->sampleRate = samplesPerSecond;
}

void App::beatChanged(float beatsPerMinute, float barPhase) {
  beatClock_.follow(beatsPerMinute, barPhase);
}

void App::updateAndDraw(ofFFGLWindow& window) {
  const FrameVertices::Scope vertices = holdFrameVertices();
  window.updateApp();
  window.drawApp();
}

FrameVertices::Scope App::holdFrameVertices() {
  FrameVertices* opened = nullptr;
  if (renderer_) {
    SlotCapacity capacities[kSlotCount];
    for (int i = 0; i < kSlotCount; ++i)
      capacities[i] = {slots[i].getTrailCapacity(), slots[i].getParticleCapacity()};
    opened = renderer_->openVertices(capacities, kSlotCount);
  }
  return FrameVertices::Scope(frameVertices_, opened);
}

void App::updateSlots() {
  const double milliseconds = ofGetLastFrameTime() * 1000.0;
  // The frame's vertices serve its first update only; any later one writes none.
  const bool writeVertices = frameVertices_ && frameVertices_->takeForUpdate();
  for (int i = 0; i < kSlotCount; ++i) {
    Firework& slot = slots[i];
    slot.spawnRadius = spawnRadius;
    slot.damping = damping;
    slot.power = power;
    slot.randomness = randomness;
    slot.duration = duration;
    slot.blink = blink;
    if (writeVertices) slot.setVertexDestination(frameVertices_->destinationOf(i));
    slot.update(milliseconds);
  }
}

void App::draw() {
  const double frameTime = ofGetLastFrameTime();

  // 1. Sky: black, or the grey of the flash, which then decays. The clear takes the level from
  // before the decay.
  float clearLevel = 0.0f;
  if (skyFlash) {
    clearLevel = flashLevel;
    flashLevel = static_cast<float>((1.0 - frameTime * 10.0) * flashLevel);
  }

  // 2. Camera: the orbit advances before the frame is drawn from the new angle.
  advanceOrbit(frameTime);

  // 3. Every slot's points, slot by slot.
  SlotPoints points[kSlotCount];
  if (renderer_) renderer_->draw(describeFrame(points, clearLevel));
}

double App::sizeScale(int outputHeight) const {
  if (!scaleToOutput || outputHeight <= 0) return 1.0;
  return static_cast<double>(outputHeight) / kReferenceHeight;
}

double App::pointSizeOf(const Firework& slot, int outputHeight) const {
  // A single-stage burst, or a two-stage one after its second stage began, is drawn large.
  const bool large = slot.exploded && !slot.twoStage;
  const double size = large ? particleSize * 2.0 : particleSize;
  return size * sizeScale(outputHeight);
}

SceneFrame App::describeFrame(SlotPoints (&points)[kSlotCount], float clearLevel) {
  const int height = ofGetHeight();
  for (int i = 0; i < kSlotCount; ++i) {
    Firework& slot = slots[i];
    points[i].pointSize = static_cast<float>(pointSizeOf(slot, height));
    points[i].trails = slot.getTrailData();
    points[i].trailCount = slot.getTrailCount();
    points[i].sparks = slot.getParticleData();
    points[i].sparkCount = slot.getParticleCount();
  }
  SceneFrame frame;
  frame.clearLevel = clearLevel;
  frame.width = ofGetWidth();
  frame.height = height;
  frame.cameraZ = cameraZ;
  frame.rotation = rotation;
  frame.orbitAngle = orbitAngle;
  frame.slots = points;
  frame.slotCount = kSlotCount;
  return frame;
}

void App::advanceOrbit(double frameTime) {
  orbitAngle = static_cast<float>(orbitAngle + orbitSpeed * frameTime);
  // A non-finite angle (from a non-finite host value) would stay so forever: start again at 0.
  if (!std::isfinite(orbitAngle)) orbitAngle = 0.0f;
  if (std::fabs(orbitAngle) > kRemainderThreshold) orbitAngle = std::fmod(orbitAngle, kFullTurn);
  while (orbitAngle > kFullTurn) orbitAngle -= kFullTurn;
  while (orbitAngle < 0.0f) orbitAngle += kFullTurn;
}

void App::shoot() {
  // The draw order z, y, x is part of a seeded show.
  const float z = ofRandom(-3.0f, 3.0f);
  const float y = ofRandom(-20.0f, -2.0f);
  const float x = ofRandom(-3.0f, 3.0f);
  slots[nextSlot].spawn(x, y, z);
  nextSlot = (nextSlot + 1) % kSlotCount;
}

void App::particleDied(Particle& particle, Emitter<Particle>& emitter) {
  // App subscribes only to its own slots, which are all fireworks.
  show_tuning::answerDeath(particle, static_cast<Firework&>(emitter), power);
}

void App::particleSpawned(Particle&, Emitter<Particle>&) {}

void App::emitterEmpty(Emitter<Particle>&) {}

void App::rocketBurst(Particle&, Emitter<Particle>&, bool twoStage) {
  if (!twoStage) flashLevel += kSkyFlashStep;
}
