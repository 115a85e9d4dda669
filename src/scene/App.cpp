#include "scene/App.h"

#include "platform/of/ofAppRunner.h"
#include "platform/of/ofMath.h"
#include "platform/runtime/Random.h"
#include "scene/SpritePixels.h"

App::App() {
  // Each field holds its initial value before it is declared: that value is the host's default.
  addFloatParameter("spawn radius", &spawnRadius, 2.0f, 25.0f);
  addFloatParameter("power", &power, 10.0f, 70.0f);
  addFloatParameter("randomness", &randomness, 0.0f, 1.0f);
  addFloatParameter("duration", &duration, 1.0f, 5.0f);
  addFloatParameter("particle size", &particleSize, 5.0f, 130.0f);
  addBoolParameter("auto shoot", &autoShoot);
  addEventParameter("shoot", &shootTrigger.value);
  addFloatParameter("rotation", &rotation, -90.0f, 90.0f);
  addFloatParameter("orbit speed", &orbitSpeed, -180.0f, 180.0f);
  addBoolParameter("sky flash", &skyFlash);
  addBoolParameter("blink", &blink);
  nextSlot = 0;
  flashLevel = 0.0f;
}

void App::setup() {
  nextSlot = 0;
  for (Firework& slot : slots) {
    slot.setMaxParticles(kSparksPerSlot);
    slot.addListener(this);
  }
  // Point-sprite coordinates address a 2D texture from 0 to 1, not a rectangle texture.
  ofDisableArbTex();
  sprite.setFromPixels(spritePixels, SPRITE_SIZE, SPRITE_SIZE, OF_IMAGE_COLOR_ALPHA, true);
}

void App::update() {
  // 1. A change of "shoot" in either direction launches one rocket.
  if (shootTrigger.hasChanged()) shoot();
  // 2. The first interval is drawn on the first update, whether or not "auto shoot" is on.
  if (!shootIntervalDrawn) {
    shootInterval = ofRandom(1.0f, 3.0f);
    shootIntervalDrawn = true;
  }
  // 3. The timer runs only while "auto shoot" is on.
  if (autoShoot) launchOnTimer();
  // 4. Launches above start with the settings handed over in the previous update.
  updateSlots();
}

void App::launchOnTimer() {
  if (shootTimer > shootInterval) {
    shootTimer = 0.0;
    shootInterval = ofRandom(1.0f, 3.0f);
    const int rockets = 1 + runtime::randomNext() % 2;
    for (int i = 0; i < rockets; ++i) shoot();
  }
  shootTimer += ofGetLastFrameTime();
}

void App::updateSlots() {
  const double milliseconds = ofGetLastFrameTime() * 1000.0;
  for (Firework& slot : slots) {
    slot.spawnRadius = spawnRadius;
    slot.damping = damping;
    slot.power = power;
    slot.randomness = randomness;
    slot.duration = duration;
    slot.blink = blink;
    slot.update(milliseconds);
  }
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
  if (!(particle.isSpark && particle.hasTrail)) return;
  // App subscribes only to its own slots, which are all fireworks. Clearing twoStage first makes
  // the new sparks ordinary ones that do not burst again.
  Firework& firework = static_cast<Firework&>(emitter);
  firework.twoStage = false;
  firework.explode(particle, kSecondStageSparks, power * 0.5f);
}

void App::particleSpawned(Particle&, Emitter<Particle>&) {}

void App::emitterEmpty(Emitter<Particle>&) {}

void App::rocketBurst(Particle&, Emitter<Particle>&, bool twoStage) {
  if (!twoStage) flashLevel += kSkyFlashStep;
}
