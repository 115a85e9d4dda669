// Fixed-capacity contiguous storage of particle records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// The first `count` records of one array are live; the rest are spare slots with stale
// contents. Storage is obtained once by allocate and reused: adding copies a record into the
// next slot, removing moves the last live record into the hole.
//
// Loops that remove while they walk follow the revisit rule: read getCount() on every pass
// (listeners may append meanwhile), and when remove(i) answers true, visit i again, since it
// now holds the record that was last.
template <typename Record>
class ParticlePool {
 public:
  ParticlePool() = default;
  virtual ~ParticlePool() { delete[] records; }

  ParticlePool(const ParticlePool&) = delete;
  ParticlePool& operator=(const ParticlePool&) = delete;

  // Replaces the storage with room for n records (contents unset) and empties the pool, even
  // when n equals the current capacity. The old array is released first, so when n is
  // negative, n records do not fit the size type, or memory runs out, std::bad_alloc leaves
  // the pool without storage, capacity 0.
  void allocate(int n) {
    delete[] records;
    records = nullptr;
    capacity = 0;
    count = 0;
    if (n < 0 || static_cast<size_t>(n) > SIZE_MAX / sizeof(Record)) throw std::bad_alloc();
    records = new Record[static_cast<size_t>(n)];
    capacity = n;
  }

  // Copies the record into the next free slot and answers the stored copy; null when full.
  Record* add(const Record& record) {
    if (count >= capacity) return nullptr;
    Record* slot = records + count;
    *slot = record;
    ++count;
    return slot;
  }

  // Removes the live record at index by moving the last live record over it. True when a
  // record was moved, which the caller has not visited yet.
  bool remove(int index) {
    const int last = count - 1;
    count = last;
    if (index == last) return false;
    records[index] = records[last];
    return true;
  }

  void clear() { count = 0; }  // drops every live record; storage stays

  int getCount() const { return count; }        // number of live records
  void setCount(int n) { count = n; }           // the caller has filled records below n <= capacity
  int getCapacity() const { return capacity; }  // records the storage holds

  // Address of any slot below the capacity, live or spare; unchecked.
  Record* getParticle(int index) { return records + index; }
  const Record* getParticle(int index) const { return records + index; }

  // The first record, for the renderer; null before the first allocate.
  Record* getData() { return records; }
  const Record* getData() const { return records; }

 private:
  Record* records = nullptr;  // owned array of `capacity` records
  int32_t capacity = 0;       // records in the array
  int32_t count = 0;          // live records, 0 <= count <= capacity
};
