#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "particles/Particle.h"
#include "particles/ParticlePool.h"

namespace {

// A record carrying only an identity in its hue, enough to follow it through the pool.
Particle tagged(float id) {
  Particle p{};
  p.hue = id;
  return p;
}

std::vector<float> liveIds(ParticlePool<Particle>& pool) {
  std::vector<float> ids;
  for (int i = 0; i < pool.getCount(); ++i) ids.push_back(pool.getParticle(i)->hue);
  return ids;
}

}  // namespace

TEST(ParticlePool, AddFailsWithoutRoom) {
  ParticlePool<Particle> never;
  EXPECT_EQ(never.add(tagged(1)), nullptr);
  EXPECT_EQ(never.getData(), nullptr);

  ParticlePool<Particle> empty;
  empty.allocate(0);
  EXPECT_EQ(empty.add(tagged(1)), nullptr);

  ParticlePool<Particle> pool;
  pool.allocate(2);
  ASSERT_NE(pool.add(tagged(1)), nullptr);
  Particle* second = pool.add(tagged(2));
  ASSERT_EQ(second, pool.getParticle(1)) << "add answers the stored copy";
  EXPECT_EQ(pool.add(tagged(3)), nullptr);
  EXPECT_EQ(pool.getCount(), 2);
  EXPECT_EQ(liveIds(pool), (std::vector<float>{1, 2}));
}

TEST(ParticlePool, RemoveMovesTheLastRecordIntoTheHole) {
  struct Case {
    std::vector<float> before;
    int index;
    bool moved;
    std::vector<float> after;
  };
  const Case cases[] = {
      {{1, 2, 3}, 0, true, {3, 2}},  // P Q R, remove P: R takes its slot
      {{3, 2}, 1, false, {3}},       // the last record just goes
      {{1, 2, 3}, 1, true, {1, 3}},
      {{7}, 0, false, {}},  // the only record
  };
  for (const Case& c : cases) {
    ParticlePool<Particle> pool;
    pool.allocate(4);
    for (float id : c.before) pool.add(tagged(id));
    EXPECT_EQ(pool.remove(c.index), c.moved) << "index " << c.index;
    EXPECT_EQ(liveIds(pool), c.after) << "index " << c.index;
  }
}

TEST(ParticlePool, RevisitLoopVisitsEveryRecordOnceWhileRecordsAreAppended) {
  // Every odd record goes; record 3, as it goes, appends records 100 and 101, as a listener
  // does from inside the loop. The loop must see each record exactly once.
  ParticlePool<Particle> pool;
  pool.allocate(16);
  for (int id = 0; id < 8; ++id) pool.add(tagged(static_cast<float>(id)));

  std::vector<float> visited;
  for (int i = 0; i < pool.getCount(); ++i) {
    const float id = pool.getParticle(i)->hue;
    visited.push_back(id);
    if (static_cast<int>(id) % 2 == 1) {
      if (id == 3) {
        pool.add(tagged(100));
        pool.add(tagged(101));
      }
      if (pool.remove(i)) --i;
    }
  }

  std::sort(visited.begin(), visited.end());
  EXPECT_EQ(visited, (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 100, 101}));
  std::vector<float> left = liveIds(pool);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<float>{0, 2, 4, 6, 100}));
}

TEST(ParticlePool, RemovingEverythingEmptiesThePool) {
  ParticlePool<Particle> pool;
  pool.allocate(50);
  for (int id = 0; id < 50; ++id) pool.add(tagged(static_cast<float>(id)));
  int removed = 0;
  for (int i = 0; i < pool.getCount(); ++i) {
    ++removed;
    if (pool.remove(i)) --i;
  }
  EXPECT_EQ(removed, 50);
  EXPECT_EQ(pool.getCount(), 0);
}

TEST(ParticlePool, AllocateAndClearEmptyThePool) {
  ParticlePool<Particle> pool;
  pool.allocate(3);
  pool.add(tagged(1));
  pool.add(tagged(2));
  pool.allocate(3);
  EXPECT_EQ(pool.getCount(), 0) << "re-allocating the same size still empties";
  EXPECT_EQ(pool.getCapacity(), 3);

  pool.add(tagged(1));
  Particle* data = pool.getData();
  pool.clear();
  EXPECT_EQ(pool.getCount(), 0);
  EXPECT_EQ(pool.getData(), data) << "clear keeps the storage";
  EXPECT_EQ(pool.getCapacity(), 3);
}

TEST(ParticlePool, SpareSlotsCanBeFilledBeforeTheCountCoversThem) {
  ParticlePool<Particle> pool;
  pool.allocate(4);
  pool.add(tagged(1));
  *pool.getParticle(1) = tagged(2);
  *pool.getParticle(2) = tagged(3);
  pool.setCount(3);
  EXPECT_EQ(liveIds(pool), (std::vector<float>{1, 2, 3}));
}

TEST(ParticlePool, ColourBytesSitAtOffsetTwelveOfEachRecord) {
  ParticlePool<Particle> pool;
  pool.allocate(3);
  for (uint32_t k = 0; k < 3; ++k) {
    Particle p{};
    p.color = 0x04030201u + 0x10101010u * k;  // R = 1 + 16k, G = 2 + 16k, ...
    pool.add(p);
  }
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(pool.getData());
  for (int k = 0; k < 3; ++k) {
    for (int channel = 0; channel < 4; ++channel) {
      EXPECT_EQ(bytes[80 * k + 12 + channel], 1 + channel + 16 * k) << "record " << k;
    }
  }
}

namespace {

// A record so large that 4096 of them exceed the size type on any platform.
struct Huge {
  unsigned char bytes[(SIZE_MAX >> 12) + 1];
};

// `before` records are allocated first (one of them live) so that their release shows.
template <typename Record>
void expectAllocateFails(int before, int n) {
  ParticlePool<Record> pool;
  pool.allocate(before);
  pool.setCount(before > 0 ? 1 : 0);
  EXPECT_THROW(pool.allocate(n), std::bad_alloc) << n;
  EXPECT_EQ(pool.getCapacity(), 0) << n;
  EXPECT_EQ(pool.getCount(), 0) << n;
  EXPECT_EQ(pool.getData(), nullptr) << n << ": the old array is released first";
}

}  // namespace

TEST(ParticlePool, AllocateFailsWithBadAllocAndLeavesNoStorage) {
  expectAllocateFails<Particle>(2, -1);
  expectAllocateFails<Particle>(2, INT32_MIN);
  if (sizeof(size_t) == 4) {
    // 53,687,092 records of 80 bytes are just beyond 4 GiB.
    expectAllocateFails<Particle>(2, 53687092);
  }
  // The size check itself, on every platform: the product wraps around the size type.
  expectAllocateFails<Huge>(0, 4096);
}
