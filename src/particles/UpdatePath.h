// The ways Firework::update can walk its records, and the one this process takes by default.
#pragma once

// How Firework::update steps the records of its pools. Every path gives the same bits; the
// block paths take whole blocks of records in which nothing dies with one instruction per
// operation and leave every other record to the scalar reference.
enum class UpdatePath {
  SCALAR,  // one record at a time: the reference
  SSE2,    // blocks of 4 records: 4 floats or 2 doubles per instruction
  AVX2,    // blocks of 8 records: 8 floats or 4 doubles per instruction
};

// The widest path this build has and this CPU runs, found once per process.
UpdatePath fastestUpdatePath();

// Whether this build has the path and this CPU runs it.
bool isUpdatePathAvailable(UpdatePath path);

// The path's name in lower case: "scalar", "sse2" or "avx2".
const char* updatePathName(UpdatePath path);
