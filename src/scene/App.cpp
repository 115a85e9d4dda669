#include "scene/App.h"

#include <cmath>

#include "platform/of/ofAppRunner.h"
#include "platform/of/ofMath.h"
#include "platform/runtime/Random.h"

namespace {

constexpr float kFullTurn = 360.0f;  // degrees
// Beyond a few turns the angle is reduced by a remainder first, so the wrap loops below always
// end; within that range they wrap one turn at a time, exactly as before.
constexpr float kRemainderThreshold = 16.0f * kFullTurn;

// A position in beats brought into one bar, 0 up to kBeatsPerBar; a non-finite one is 0.
double withinBar(double beats) {
  if (!std::isfinite(beats)) return 0.0;
  const double bar = App::kBeatsPerBar;
  const double position = std::fmod(beats, bar);
  return position < 0.0 ? position + bar : position;
}

// What "audio band" offers, in the order of its elements.
const AudioBand kAudioBands[] = {AudioBand::ALL, AudioBand::LOW, AudioBand::MID, AudioBand::HIGH};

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
  onsets_ = std::make_unique<OnsetDetector>(kAudioBins);
  beginParameterGroup("Audio");
  addBufferParameter("audio", audioBins, kAudioBins, true);
  audioParameter_ = getParameterAt(getNumParameters() - 1);
  audioWritesHeard_ = audioParameter_->elementWrites;
  addBoolParameter("launch on audio", &launchOnAudio);
  addFloatParameter("sensitivity", &sensitivity, 0.0f, 1.0f, {0, "%", 100.0f});
  addOptionParameter("audio band", &audioBand, {"all", "low", "mid", "high"});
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
  const bool onBeat = beatStruck();
  // 4. An onset in the host's audio launches at once; while onsets come, the timer waits.
  const bool audioLeading = audioLeads();
  // 5. The timer runs only while "auto shoot" is on.
  if (autoShoot && !audioLeading) launchOnTimer(onBeat);
  // 6. Launches above start with the settings handed over in the previous update.
  updateSlots();
}

void App::launchOnTimer(bool onBeat) {
  // With "launch on beat" on and a tempo from the host, a launch whose interval is over waits
  // for the next beat. The draws below are the same, only later, so a show without a tempo, or
  // with the switch off, draws exactly the numbers it always did.
  const bool waitForBeat = launchOnBeat && beatClockStarted_;
  if (shootTimer > shootInterval && (!waitForBeat || onBeat)) {
    shootTimer = 0.0;
    shootInterval = ofRandom(1.0f, 3.0f);
    const int rockets = 1 + runtime::randomNext() % 2;
    for (int i = 0; i < rockets; ++i) shoot();
  }
  shootTimer += ofGetLastFrameTime();
}

bool App::audioLeads() {
  if (!onsets_) return false;
  const double step = ofGetLastFrameTime();
  sinceSpectrum_ += step;
  sinceAudioLaunch_ += step;
  // The detector hears every spectrum, so that it knows the music's level and recent past by
  // the time "launch on audio" is turned on.
  if (audioParameter_->elementWrites != audioWritesHeard_) {
    audioWritesHeard_ = audioParameter_->elementWrites;
    const int band = audioBand >= 0 && audioBand < 4 ? audioBand : 0;
    const bool onset = onsets_->process(audioBins, kAudioBins, audioSampleRate, sinceSpectrum_,
                                        sensitivity, kAudioBands[band]);
    sinceSpectrum_ = 0.0;
    if (onset && launchOnAudio) {
      shoot();
      sinceAudioLaunch_ = 0.0;
      audioLaunched_ = true;
    }
  }
  return launchOnAudio && audioLaunched_ && sinceAudioLaunch_ < kAudioHandBack;
}

void App::sampleRateChanged(float samplesPerSecond) { audioSampleRate = samplesPerSecond; }

void App::beatChanged(float bpm, float barPhase) {
  beatsPerMinute = bpm;
  hostBeatPosition_ = withinBar(static_cast<double>(barPhase) * kBeatsPerBar);
  hostBeatFresh_ = true;
}

bool App::beatStruck() {
  if (!(beatsPerMinute > 0.0f)) return false;  // no tempo from the host yet
  const double previous = beatPosition;
  // The host's latest position wins; between its messages the clock runs on at its tempo.
  if (hostBeatFresh_)
    beatPosition = hostBeatPosition_;
  else
    beatPosition = withinBar(beatPosition + ofGetLastFrameTime() * beatsPerMinute / 60.0);
  hostBeatFresh_ = false;
  if (!beatClockStarted_) {
    beatClockStarted_ = true;  // the first position only starts the clock
    return false;
  }
  double ahead = beatPosition - previous;
  if (ahead < -0.5 * kBeatsPerBar) ahead += kBeatsPerBar;  // across the bar line
  return ahead > 0.0 && std::floor(previous + ahead) != std::floor(previous);
}

void App::beginFrame() {
  verticesWritten_ = false;
  SlotCapacity capacities[kSlotCount];
  for (int i = 0; i < kSlotCount; ++i)
    capacities[i] = {slots[i].getTrailCapacity(), slots[i].getParticleCapacity()};
  verticesPrepared_ =
      renderer_ && renderer_->prepareVertices(capacities, kSlotCount, slotVertices_);
}

void App::endFrame() {
  verticesPrepared_ = verticesWritten_ = false;
  if (renderer_) renderer_->releaseVertices();
}

void App::updateSlots() {
  const double milliseconds = ofGetLastFrameTime() * 1000.0;
  // The places beginFrame prepared serve this one update; any later one writes no vertices.
  const bool writeVertices = verticesPrepared_;
  verticesPrepared_ = false;
  for (int i = 0; i < kSlotCount; ++i) {
    Firework& slot = slots[i];
    slot.spawnRadius = spawnRadius;
    slot.damping = damping;
    slot.power = power;
    slot.randomness = randomness;
    slot.duration = duration;
    slot.blink = blink;
    if (writeVertices) slot.setVertexDestination(slotVertices_[i]);
    slot.update(milliseconds);
  }
  verticesWritten_ = writeVertices;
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
  verticesWritten_ = false;
}

SceneFrame App::describeFrame(SlotPoints (&points)[kSlotCount], float clearLevel) {
  for (int i = 0; i < kSlotCount; ++i) {
    Firework& slot = slots[i];
    // A single-stage burst, or a two-stage one after its second stage began, is drawn large.
    const bool large = slot.exploded && !slot.twoStage;
    const double size = large ? particleSize * 2.0 : particleSize;
    points[i].pointSize = static_cast<float>(size);
    points[i].trails = slot.getTrailData();
    points[i].trailCount = slot.getTrailCount();
    points[i].sparks = slot.getParticleData();
    points[i].sparkCount = slot.getParticleCount();
    points[i].vertices = slotVertices_[i];
  }
  SceneFrame frame;
  frame.clearLevel = clearLevel;
  frame.width = ofGetWidth();
  frame.height = ofGetHeight();
  frame.cameraZ = cameraZ;
  frame.rotation = rotation;
  frame.orbitAngle = orbitAngle;
  frame.slots = points;
  frame.slotCount = kSlotCount;
  frame.verticesWritten = verticesWritten_;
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
