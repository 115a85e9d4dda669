// The firework show: fifteen firework slots, the eleven parameters the host sees (twelve where the
// host sends a tempo, sixteen where it sends its audio too, and "scale to output" last where
// sizes follow the output), launches on the "shoot" event, on a random timer and on the onsets
// of the host's audio, and the reactions to the slots' events.
// Drawing goes through the renderer the module's factory hands in.
//
// Everything that paces the show (launch timer, orbit angle, blink switch, beat clock, audio)
// belongs to the instance, so two instances in one host keep separate shows. The beat clock
// (BeatClock) and the launches on the audio (AudioLauncher) keep their own state; App decides
// what launches.
#pragma once

#include <memory>

#include "bridge/ofFFGLApp.h"
#include "particles/Firework.h"
#include "particles/ParticleListener.h"
#include "scene/BeatClock.h"
#include "scene/FrameVertices.h"
#include "scene/SceneRenderer.h"
#include "scene/ShowTuning.h"
#include "scene/Trigger.h"
#include "scene/audio/AudioLauncher.h"

class App : public ofFFGLApp, public ParticleListener<Particle> {
 public:
  static constexpr int kSlotCount = 15;        // firework slots, launched in turn
  static constexpr int kSparksPerSlot = 5000;  // each slot also keeps twice as many trail dots
  static constexpr int kPointCapacity = kSlotCount * kSparksPerSlot * 3;  // most points a frame has
  static constexpr int kSecondStageSparks = Firework::kSecondStageSparks;  // per second stage
  static constexpr float kSkyFlashStep = 0.3f;  // flash level added per single-stage burst
  static constexpr int kAudioBins = AudioLauncher::kBins;  // FFT bins of "audio"
  static constexpr int kReferenceHeight = 720;  // lines that sizes in pixels are given for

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

  // Declares the group "Output" with "scale to output", on by default, after every other
  // parameter: sizes in pixels then follow the output's height (sizeScale).
  void declareOutput();

  void setup() override;   // allocates the slots' pools, subscribes to them, sets the renderer up
  void update() override;  // launches, then advances every slot by the last frame time
  void draw() override;    // sky, camera and every slot's points, through the renderer
  void exit() override;    // frees the renderer's GL objects
  // A bin of "audio" written: the next update hears the spectrum.
  void parameterElementChanged(AppParameter& parameter, int element) override;
  void beatChanged(float beatsPerMinute, float barPhase) override;  // the beat clock follows it
  void sampleRateChanged(float samplesPerSecond) override;  // keeps the rate of the host's audio
  // The update and the draw with the renderer's vertices open for them (holdFrameVertices).
  void updateAndDraw(ofFFGLWindow& window) override;

  // Opens the renderer's places for the vertices the coming update writes and the draw reads,
  // and hands them to the slots' update, until the returned scope ends; none when the renderer
  // draws from the records.
  FrameVertices::Scope holdFrameVertices();

  void shoot();        // launches one rocket in the next slot
  void updateSlots();  // hands the settings to every slot and advances it

  SceneRenderer* renderer() { return renderer_.get(); }  // the renderer App draws through

  // Output pixels per pixel of "particle size" in a frame outputHeight lines high: outputHeight
  // over kReferenceHeight with "scale to output" on, so that the picture keeps its look at any
  // size; 1 with it off, or with no output.
  double sizeScale(int outputHeight) const;
  // The size in output pixels, before the distance attenuation, that a slot's points are drawn
  // at in a frame outputHeight lines high: "particle size", doubled for a slot drawn large.
  double pointSizeOf(const Firework& slot, int outputHeight) const;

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

  bool launchOnBeat = false;   // "launch on beat": automatic launches wait for the next beat
  bool scaleToOutput = false;  // "scale to output": see sizeScale; declareOutput turns it on

 private:
  void launchOnTimer(bool onBeat);
  void advanceOrbit(double frameTime);
  SceneFrame describeFrame(SlotPoints (&points)[kSlotCount], float clearLevel);

  BeatClock beatClock_;                      // the host's beats, once it sends a tempo
  std::unique_ptr<AudioLauncher> audio_;     // made by declareAudio
  FrameVertices* frameVertices_ = nullptr;   // the renderer's, while holdFrameVertices holds them
  std::unique_ptr<SceneRenderer> renderer_;  // last, so that it goes first, before the slots
};

static_assert(App::kSlotCount <= FrameVertices::kMaxSlots, "every slot has room for its vertices");
