// The firework show: fifteen firework slots, the eleven parameters the host sees (twelve where the
// host sends a tempo, sixteen where it sends its audio too), launches on the "shoot" event, on a
// random timer and on the onsets of the host's audio, and the reactions to the slots' events.
// Drawing goes through the renderer the module's factory hands in.
//
// Everything that paces the show (launch timer, orbit angle, blink switch, beat clock) belongs to
// the instance, so two instances in one host keep separate shows.
#pragma once

#include <memory>

#include "bridge/ofFFGLApp.h"
#include "particles/Firework.h"
#include "particles/ParticleListener.h"
#include "platform/ffgl2/BeatsPerBar.h"
#include "scene/SceneRenderer.h"
#include "scene/ShowTuning.h"
#include "scene/Trigger.h"
#include "scene/audio/OnsetDetector.h"

class App : public ofFFGLApp, public ParticleListener<Particle> {
 public:
  static constexpr int kSlotCount = 15;        // firework slots, launched in turn
  static constexpr int kSparksPerSlot = 5000;  // each slot also keeps twice as many trail dots
  static constexpr int kPointCapacity = kSlotCount * kSparksPerSlot * 3;  // most points a frame has
  static constexpr int kSecondStageSparks = Firework::kSecondStageSparks;  // per second stage
  static constexpr float kSkyFlashStep = 0.3f;  // flash level added per single-stage burst
  static constexpr int kBeatsPerBar = ffgl2::kBeatsPerBar;  // the host's bar phase spans
  static constexpr int kAudioBins = 512;  // FFT bins of "audio", 0 Hz up to half the sample rate
  static constexpr double kAudioHandBack = 2.0;  // seconds without an onset before the timer leads

  // Declares the eleven parameters and keeps the renderer (null draws nothing); allocates no
  // particles and makes no GL call.
  explicit App(std::unique_ptr<SceneRenderer> renderer);
  ~App() override;

  // Declares the twelfth parameter, "launch on beat", for hosts that send their tempo; call it
  // before the host adapter exports the parameters.
  void declareLaunchOnBeat();

  // Declares the four parameters of the group "Audio" ("audio", the host's FFT bins; "launch on
  // audio"; "sensitivity"; "audio band") for hosts that send their audio, after the twelfth.
  void declareAudio();

  void setup() override;   // allocates the slots' pools, subscribes to them, sets the renderer up
  void update() override;  // launches, then advances every slot by the last frame time
  void draw() override;    // sky, camera and every slot's points, through the renderer
  void exit() override;    // frees the renderer's GL objects
  void beatChanged(float beatsPerMinute, float barPhase) override;  // keeps the host's tempo
  void sampleRateChanged(float samplesPerSecond) override;  // keeps the rate of the host's audio
  void beginFrame() override;  // the renderer prepares the places this frame's update writes
  void endFrame() override;    // gives up what the frame prepared and its draw did not use

  void shoot();        // launches one rocket in the next slot
  void updateSlots();  // hands the settings to every slot and advances it

  SceneRenderer* renderer() { return renderer_.get(); }  // the renderer App draws through

  void particleDied(Particle& particle, Emitter<Particle>& emitter) override;
  void particleSpawned(Particle& particle, Emitter<Particle>& emitter) override;
  void emitterEmpty(Emitter<Particle>& emitter) override;
  void rocketBurst(Particle& particle, Emitter<Particle>& emitter, bool twoStage) override;

  Trigger shootTrigger;        // "shoot": its flag and the last value acted on
  float cameraZ = -65.0f;      // camera translation along z, scene units
  Firework slots[kSlotCount];  // the firework slots
  bool skyFlash = false;       // "sky flash"
  bool autoShoot = true;       // "auto shoot"
  int nextSlot = 0;            // slot of the next launch, 0..14
  float rotation = 0.0f;       // "rotation": tilt about the x axis, degrees
  float orbitSpeed = 0.0f;     // "orbit speed": turn about the y axis, degrees per second
  float particleSize = 35.0f;  // "particle size": point size
  float spawnRadius = show_tuning::kSpawnRadius;  // "spawn radius", handed to every slot
  float damping = show_tuning::kDamping;  // acceleration decay per second, handed to every slot
  float power = show_tuning::kPower;      // "power", handed to every slot
  float randomness = show_tuning::kRandomness;  // "randomness", handed to every slot
  float duration = show_tuning::kDuration;      // "duration", handed to every slot, seconds
  float flashLevel = 0.0f;                      // brightness of the sky flash

  double shootTimer = 0.0;          // seconds of frame time since the last automatic launch
  double shootInterval = 0.0;       // seconds the timer must exceed before the next launch
  bool shootIntervalDrawn = false;  // the interval is drawn on the first update
  float orbitAngle = 0.0f;          // current orbit angle, degrees
  bool blink = true;                // "blink": sparks flicker, handed to every slot

  bool launchOnBeat = false;    // "launch on beat": automatic launches wait for the next beat
  float beatsPerMinute = 0.0f;  // the host's tempo; 0 until the host sends one
  double beatPosition = 0.0;    // beats into the bar at the latest update, 0 up to 4

  float audioBins[kAudioBins] = {};  // "audio": the host's latest spectrum
  bool launchOnAudio = false;        // "launch on audio": each onset launches a rocket
  float sensitivity = OnsetDetector::kDefaultSensitivity;  // "sensitivity", 0..1
  int audioBand = 0;  // "audio band": an index into kAudioBands ("all", "low", "mid", "high")
  float audioSampleRate = OnsetDetector::kDefaultSampleRate;  // Hz, as the host last sent it

 private:
  void launchOnTimer(bool onBeat);
  bool beatStruck();  // advances the beat clock by one update; true when a beat began
  // Hears the spectrum the host sent since the last update, if it sent one, and launches on an
  // onset; true while onsets lead the show and automatic launches wait.
  bool audioLeads();
  void advanceOrbit(double frameTime);
  SceneFrame describeFrame(SlotPoints (&points)[kSlotCount], float clearLevel);

  // Where the slots' updates write their vertices, as the renderer handed it out in beginFrame.
  VertexDestination slotVertices_[kSlotCount];
  bool verticesPrepared_ = false;  // slotVertices_ await the next update
  bool verticesWritten_ = false;   // the latest update wrote them, and no draw has used them yet
  double hostBeatPosition_ = 0.0;  // beats into the bar the host last sent
  bool hostBeatFresh_ = false;     // the host sent it since the latest update
  bool beatClockStarted_ = false;  // beatPosition holds a position to measure beats from
  std::unique_ptr<OnsetDetector> onsets_;         // made by declareAudio
  const AppParameter* audioParameter_ = nullptr;  // "audio", whose writes tell a new spectrum
  unsigned audioWritesHeard_ = 0;                 // its element writes as of the last spectrum
  double sinceSpectrum_ = 0.0;                    // seconds of frame time since it
  double sinceAudioLaunch_ = 0.0;                 // seconds of frame time since an onset launched
  bool audioLaunched_ = false;                    // an onset has launched since the start
  std::unique_ptr<SceneRenderer> renderer_;       // last, so that it goes first, before the slots
};
