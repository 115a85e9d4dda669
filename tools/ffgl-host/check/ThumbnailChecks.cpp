// FFGL 2's thumbnail (FF_GET_THUMBNAIL): the host asks for the size with a null buffer, then for
// the pixels into a buffer of exactly width x height x 4 bytes, so a plugin that writes more
// corrupts the host's memory. No instance and no GL context are involved.
#include <vector>

#include "check/Answers.h"
#include "check/CheckGroups.h"
#include "check/CheckSession.h"
#include "plugin/Thumbnail.h"

namespace ffglhost {
namespace {

constexpr uint32_t kGuard = 0xA5A5A5A5u;  // what the words past the pixels hold
constexpr size_t kGuardWords = 16;

std::string sizeText(FFUInt32 width, FFUInt32 height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

// The size request comes first because its answer sets the length of every later buffer. The three
// pixel checks then share the pixels of one successful request.
void checkThumbnail(Checker& c, const std::string& path, Protocol protocol) {
  CheckSession session(c, path, protocol);
  if (!session.load() || !session.initialise()) return;
  const Module& module = session.module();

  c.check("null-record", "FF_GET_THUMBNAIL with a null record answers FF_FAIL",
          [&] { return expectFail(module.call(FF_GET_THUMBNAIL, nullptr)); });
  GetThumbnailStruct size{0, 0, nullptr};
  bool hasThumbnail = false;
  // The lambda fills size and hasThumbnail for the code below, so nothing further runs unless this
  // requirement holds.
  if (!c.require("size", "FF_GET_THUMBNAIL answers a size, or FF_FAIL and 0x0 for none", [&] {
        const FFMixed answer = module.call(FF_GET_THUMBNAIL, &size);
        if (isFail(answer)) {
          // This passes with hasThumbnail still false, which is what ends the function before the
          // pixel checks.
          if (size.width == 0 && size.height == 0) return pass("none: the host draws its own");
          return failure("answered FF_FAIL with a size of " + sizeText(size.width, size.height));
        }
        const Outcome answered = expectSuccess(answer);
        if (!answered.passed) return answered;
        // Bounding both sides here also bounds the buffers allocated from them later.
        if (size.width == 0 || size.height == 0 || size.width > kLargestThumbnailSide ||
            size.height > kLargestThumbnailSide)
          return failure("a size of " + sizeText(size.width, size.height));
        hasThumbnail = true;
        return pass(sizeText(size.width, size.height));
      }))
    return;
  if (!hasThumbnail) {
    session.deinitialise();
    return;
  }

  // Widened before multiplying, since a product of two 32-bit sides could wrap: 65536 x 65536
  // would give 0.
  const size_t count = static_cast<size_t>(size.width) * size.height;
  std::vector<uint32_t> first;  // the pixels of the first request, once it has been made
  // Makes the request only if the "pixels" check has not already stored its result, for instance
  // because it failed. A request that does not succeed leaves the vector empty, so the next caller
  // tries again.
  auto readFirst = [&] {
    if (!first.empty()) return;
    std::vector<uint32_t> buffer(count, kGuard);
    GetThumbnailStruct request{size.width, size.height, buffer.data()};
    if (wholeBits(module.call(FF_GET_THUMBNAIL, &request)) == FF_SUCCESS) first = buffer;
  };
  c.check("pixels", "the pixels fill width x height x 4 bytes and no more", [&] {
    std::vector<uint32_t> buffer(count + kGuardWords, kGuard);
    GetThumbnailStruct request{size.width, size.height, buffer.data()};
    const Outcome answered = expectSuccess(module.call(FF_GET_THUMBNAIL, &request));
    if (!answered.passed) return answered;
    size_t past = 0;
    // Counts changed guard words, not bytes: a single stray byte after the last pixel gives 1.
    for (size_t i = count; i < buffer.size(); ++i) past += buffer[i] != kGuard;
    if (past > 0)
      return failure("it wrote " + std::to_string(past) + " of the 16 words past the pixels");
    // The record is passed by address, so the plugin can alter the size it was given; it has to
    // come back as sent.
    if (request.width != size.width || request.height != size.height)
      return failure("the size changed to " + sizeText(request.width, request.height));
    // Drops the guard words, leaving exactly count pixels to compare with the buffer in "stable".
    first.assign(buffer.begin(), buffer.begin() + static_cast<long>(count));
    return pass();
  });
  c.check("visible", "the thumbnail shows something: not every pixel is transparent", [&] {
    readFirst();
    if (first.empty()) return failure("no pixels were read");
    // One pixel with nonzero alpha is enough: 0x11223300 gives 0 and the search goes on,
    // 0x00000001 gives 1 and passes.
    for (uint32_t pixel : first)
      if ((pixel & 0xFFu) != 0) return pass();
    return failure("every pixel's alpha (the low byte of 0xRRGGBBAA) is 0");
  });
  c.check("stable", "a second request gives the same pixels", [&] {
    readFirst();
    std::vector<uint32_t> again(count, kGuard);
    GetThumbnailStruct request{size.width, size.height, again.data()};
    const Outcome answered = expectSuccess(module.call(FF_GET_THUMBNAIL, &request));
    if (!answered.passed) return answered;
    // If no earlier request succeeded, first is empty while again holds count words, so the
    // comparison fails.
    return again == first ? pass() : failure("the pixels differ");
  });
  session.deinitialise();
}

}  // namespace ffglhost
