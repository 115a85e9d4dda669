// The firework show: fifteen firework slots, the eleven parameters the host sees (thirteen where
// the host sends a tempo, eighteen where it sends its audio too, and "scale to output" last where
// sizes follow the output), launches on the "shoot" event, on a random timer and on the onsets of
// the host's audio, bursts on the host's beats and on the onsets, and the reactions to the slots'
// events. Drawing goes through the renderer the module's factory hands in.
//
// Everything that paces the show (launch timer, orbit angle, blink switch, beat clock, audio)
// belongs to the instance, so two instances in one host keep separate shows. The beat clock
// (BeatClock) and the onsets of the audio (AudioLauncher) keep their own state; App decides what
// launches and what bursts, and where a launch goes (SlotChoice).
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
  static constexpr float kLeastPower = 10.0f;   // "power": its range, units/s^2
  static constexpr float kMostPower = 70.0f;
  static constexpr int kAudioBins = AudioLauncher::kBins;  // FFT bins of "audio"
  static constexpr int kReferenceHeight = 720;  // lines that sizes in pixels are given for

  // Declares the eleven parameters and keeps the renderer (null draws nothing); allocates no
  // particles and makes no GL call.
  explicit App(std::unique_ptr<SceneRenderer> renderer);
  ~App() override;

  // Declares the group "Beat" ("launch on beat", "burst on beat") for hosts that send their
  // tempo; call it before the host adapter exports the parameters.
  void declareBeat();

  // Declares the five parameters of the group "Audio" ("audio", the host's FFT bins; "launch on
  // audio"; "sensitivity"; "audio band"; "burst on audio") for hosts that send their audio, after
  // the group "Beat".
  void declareAudio();

  // Declares the group "Output" with "scale to output", on by default, after every other
  // parameter: sizes in pixels then follow the output's height (sizeScale).
  void declareOutput();

  // Makes every launch spare the lit bursts: it takes a slot whose firework has ended, or one
  // with next to nothing left, or is let go (SlotChoice). Without it launches take the slots in
  // turn, whatever they still show.
  void spareLitBursts() { sparesLitBursts_ = true; }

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

  void shoot();        // launches one rocket in the next slot (or the one SlotChoice gives)
  void updateSlots();  // hands the settings to every slot and advances it

  SceneRenderer* renderer() { return renderer_.get(); }  // the renderer App draws through
  int pointsDrawn() const { return pointsDrawn_; }  // points of every slot the latest draw drew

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
  bool burstOnBeat = false;    // "burst on beat": a launch aims its burst at a beat
  bool scaleToOutput = false;  // "scale to output": see sizeScale; declareOutput turns it on

  // Seconds a rocket launched for the onsets to come may fly past the life it drew.
  static constexpr double kOnsetWait = 0.25;
  // Seconds of flight after which the rockets launched ahead of the onsets are meant to burst.
  static constexpr double kOnsetBurstAge = 0.8;
  static constexpr int kMostAhead = 4;  // rockets climbing at once for the onsets to come
  // An onset's burst is as strong as "power" times kSoftestHit for a hit just loud enough, and
  // kPerDoubling more for each doubling of its rise over the threshold, up to kHardestHit.
  static constexpr double kSoftestHit = 0.7;
  static constexpr double kPerDoubling = 0.3;
  static constexpr double kHardestHit = 1.3;
  // Seconds a rocket launched for the onsets to come climbs at least.
  static constexpr double kLeastOnsetWait = Firework::kLeastRocketLife + kOnsetWait;
  // Seconds of that climb left over for an onset that comes a little later than the long ones.
  static constexpr double kOnsetMargin = 0.15;

 private:
  // Who a rocket's life is for: the life it drew (or its beat), or the onsets to come.
  enum class Flight { DRAWN, FOR_ONSETS };

  bool launch(Flight flight);  // false when the launch is let go
  int slotForLaunch();
  void giveLife(int slot, Flight flight);
  void answerOnset();
  bool burstOldestClimbing();
  float onsetPowerScale() const;
  void launchAheadOfOnsets(double frameTime);
  int climbingRockets() const;
  void burstOnBeats();
  void launchOnTimer(bool onBeat);
  void advanceOrbit(double frameTime);
  SceneFrame describeFrame(SlotPoints (&points)[kSlotCount], float clearLevel);

  BeatClock beatClock_;                      // the host's beats, once it sends a tempo
  long long aimedBeat_[kSlotCount] = {};     // the beat each slot's rocket bursts on; -1: none
  std::unique_ptr<AudioLauncher> audio_;     // made by declareAudio
  double sinceLaunchAhead_ = 0.0;            // seconds since a launch ahead of the onsets
  bool sparesLitBursts_ = false;             // launches go where SlotChoice says
  int pointsDrawn_ = 0;                      // points the latest draw drew
  FrameVertices* frameVertices_ = nullptr;   // the renderer's, while holdFrameVertices holds them
  std::unique_ptr<SceneRenderer> renderer_;  // last, so that it goes first, before the slots
};

static_assert(App::kSlotCount <= FrameVertices::kMaxSlots, "every slot has room for its vertices");
