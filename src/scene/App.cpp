#include "scene/App.h"

#include <algorithm>
#include <cmath>

#include "bridge/ofFFGLWindow.h"
#include "platform/of/ofAppRunner.h"
#include "platform/of/ofMath.h"
#include "platform/runtime/Random.h"
#include "scene/BeatBursts.h"
#include "scene/SlotChoice.h"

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
  addFloatParameter("power", &power, kLeastPower, kMostPower, {0, ""});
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

void App::declareBeat() {
  beginParameterGroup("Beat");
  addBoolParameter("launch on beat", &launchOnBeat);
  addBoolParameter("burst on beat", &burstOnBeat);
}

void App::declareAudio() {
  audio_ = std::make_unique<AudioLauncher>();
  beginParameterGroup("Audio");
  addBufferParameter("audio", audio_->bins, AudioLauncher::kBins, true);
  addBoolParameter("launch on audio", &audio_->launchOnAudio);
  addFloatParameter("sensitivity", &audio_->sensitivity, 0.0f, 1.0f, {0, "%", 100.0f});
  addOptionParameter("audio band", &audio_->band, AudioLauncher::bandNames());
  addBoolParameter("burst on audio", &audio_->burstOnAudio);
}

void App::declareOutput() {
  scaleToOutput = true;
  beginParameterGroup("Output");
  addBoolParameter("scale to output", &scaleToOutput);
}

void App::setup() {
  nextSlot = 0;
  pointsDrawn_ = 0;
  for (long long& beat : aimedBeat_) beat = -1;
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
  // 1. The beat clock runs whether or not anything waits for it; it draws no random number. It
  // goes first, so that every launch below aims at beats from the frame's position.
  const double frameTime = ofGetLastFrameTime();
  beatClock_.advance(frameTime);
  // 2. A change of "shoot" in either direction launches one rocket.
  if (shootTrigger.hasChanged()) shoot();
  // 3. The first interval is drawn on the first update, whether or not "auto shoot" is on.
  if (!shootIntervalDrawn) {
    shootInterval = ofRandom(1.0f, 3.0f);
    shootIntervalDrawn = true;
  }
  // 4. An onset in the host's audio launches and bursts at once, and rockets are launched ahead
  // of the onsets to come; while onsets are answered, the timer waits.
  bool audioLeading = false;
  if (audio_) {
    audio_->hear(frameTime);
    answerOnset();
    launchAheadOfOnsets(frameTime);
    audioLeading = audio_->isLeading();
  }
  // 5. The timer runs only while "auto shoot" is on.
  if (autoShoot && !audioLeading) launchOnTimer(beatClock_.beatBegan());
  // 6. Rockets aimed at a beat that began burst now.
  burstOnBeats();
  // 7. Launches above start with the settings handed over in the previous update.
  updateSlots();
}

void App::answerOnset() {
  // The burst goes first, so that it takes a rocket that has climbed, not the one launched now.
  const bool burst = audio_->burstsNow() && burstOldestClimbing();
  // Without a climbing rocket, the onset launches one for the onsets to come.
  if (audio_->launchesNow() || (audio_->burstsNow() && !burst))
    launch(audio_->burstOnAudio ? Flight::FOR_ONSETS : Flight::DRAWN);
}

bool App::burstOldestClimbing() {
  Firework* oldest = nullptr;
  for (Firework& slot : slots) {
    if (slot.isClimbing() && (oldest == nullptr || slot.rocketAge() > oldest->rocketAge()))
      oldest = &slot;
  }
  if (oldest == nullptr) return false;
  oldest->requestBurst(onsetPowerScale());
  return true;
}

float App::onsetPowerScale() const {
  // A hit just loud enough for an onset bursts at kSoftestHit of "power", each doubling of its
  // rise over the threshold kPerDoubling more, up to kHardestHit; within the range of "power".
  const double strength = audio_->onsetStrength();
  if (!(power > 0.0f) || !(strength > 0.0) || !std::isfinite(strength)) return 1.0f;
  const double scale =
      std::clamp(kSoftestHit + kPerDoubling * std::log2(strength), kSoftestHit, kHardestHit);
  const double burst = std::clamp(power * scale, double(kLeastPower), double(kMostPower));
  return static_cast<float>(burst / power);
}

void App::launchAheadOfOnsets(double frameTime) {
  // While onsets come, as many rockets climb as the onsets of kOnsetBurstAge seconds burst: each
  // onset bursts the oldest, so each rocket bursts about that long after its launch. One launch
  // at most every half interval, so that their ages spread.
  sinceLaunchAhead_ += frameTime;
  if (!audio_->burstOnAudio || !audio_->onsetsComing()) return;
  const double interval = audio_->onsetInterval();
  const long wanted = std::lround(kOnsetBurstAge / interval);
  const int ahead = wanted < 1 ? 1 : wanted > kMostAhead ? kMostAhead : static_cast<int>(wanted);
  const int climbing = climbingRockets();
  if (climbing >= ahead || sinceLaunchAhead_ < 0.5 * interval) return;
  // The onset that bursts a rocket launched now comes after those that burst the ones climbing
  // already. A rocket that no onset bursts bursts off the music: launch only when, at the long
  // intervals the music has had lately, its onset comes within the shortest climb it may have.
  const double due = (climbing + 1) * audio_->longInterval() - audio_->sinceOnset();
  if (due > kLeastOnsetWait - kOnsetMargin) return;
  launch(Flight::FOR_ONSETS);
}

int App::climbingRockets() const {
  int climbing = 0;
  for (const Firework& slot : slots) climbing += slot.isClimbing() ? 1 : 0;
  return climbing;
}

void App::burstOnBeats() {
  if (!beatClock_.beatBegan()) return;
  for (int i = 0; i < kSlotCount; ++i) {
    if (aimedBeat_[i] < 0 || beatClock_.beatsBegun() < aimedBeat_[i]) continue;
    slots[i].requestBurst();
    aimedBeat_[i] = -1;
  }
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
    for (int i = 0; i < rockets; ++i) launch(Flight::DRAWN);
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
  pointsDrawn_ = 0;
  for (int i = 0; i < kSlotCount; ++i) {
    Firework& slot = slots[i];
    points[i].pointSize = static_cast<float>(pointSizeOf(slot, height));
    points[i].trails = slot.getTrailData();
    points[i].trailCount = slot.getTrailCount();
    points[i].sparks = slot.getParticleData();
    points[i].sparkCount = slot.getParticleCount();
    pointsDrawn_ += points[i].trailCount + points[i].sparkCount;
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

void App::shoot() { launch(Flight::DRAWN); }

bool App::launch(Flight flight) {
  const int slot = slotForLaunch();
  if (slot < 0) return false;  // let go: nothing is drawn, and the turn stays
  // The draw order z, y, x is part of a seeded show.
  const float z = ofRandom(-3.0f, 3.0f);
  const float y = ofRandom(-20.0f, -2.0f);
  const float x = ofRandom(-3.0f, 3.0f);
  slots[slot].spawn(x, y, z);
  // The turn moves on by one a launch, wherever it went.
  nextSlot = (nextSlot + 1) % kSlotCount;
  giveLife(slot, flight);
  if (flight == Flight::FOR_ONSETS) sinceLaunchAhead_ = 0.0;
  return true;
}

int App::slotForLaunch() {
  if (!sparesLitBursts_) return nextSlot;
  return slot_choice::choose(slots, kSlotCount, nextSlot, pointsDrawn_);
}

void App::giveLife(int slot, Flight flight) {
  // Only a switch that is on sets a life, and it draws no random number: without one the rocket
  // keeps the life it drew.
  aimedBeat_[slot] = -1;
  Firework& firework = slots[slot];
  if (!firework.isClimbing()) return;
  if (flight == Flight::FOR_ONSETS) {
    firework.setRocketLife(firework.rocketLife() + kOnsetWait);
    return;
  }
  if (!burstOnBeat) return;
  const beat_bursts::Aim aim =
      beat_bursts::aim(beatClock_, firework.rocketLife(), ofGetLastFrameTime());
  if (aim.beat < 0) return;  // no tempo from the host
  aimedBeat_[slot] = aim.beat;
  firework.setRocketLife(aim.life);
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
