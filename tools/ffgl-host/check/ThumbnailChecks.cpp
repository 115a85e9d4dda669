// The thumbnail group: FFGL 2's thumbnail (FF_GET_THUMBNAIL): the host asks for the size with a
// null buffer, then for the pixels into a buffer of exactly width x height x 4 bytes, so a plugin
// that writes more corrupts the host's memory. No instance and no GL context are involved.
#include <vector>

#include "check/Answers.h"
#include "check/GroupState.h"
#include "plugin/Thumbnail.h"

namespace ffglhost {
namespace {

constexpr uint32_t kGuard = 0xA5A5A5A5u;  // what the words past the pixels hold
constexpr size_t kGuardWords = 16;

std::string sizeText(FFUInt32 width, FFUInt32 height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

struct Thumbnails : GroupState {
  using GroupState::GroupState;
  GetThumbnailStruct size{0, 0, nullptr};  // as the first step answered it
  bool hasThumbnail = false;
  std::vector<uint32_t> first;  // the pixels of the first request, once it has been made

  size_t count() const { return static_cast<size_t>(size.width) * size.height; }
  FFMixed request(std::vector<uint32_t>& buffer) const {
    GetThumbnailStruct request{size.width, size.height, buffer.data()};
    return module().call(FF_GET_THUMBNAIL, &request);
  }
  void readFirst() {
    if (!first.empty()) return;
    std::vector<uint32_t> buffer(count(), kGuard);
    if (wholeBits(request(buffer)) == FF_SUCCESS) first = buffer;
  }
};

// The first step, with a null buffer: a size, or FF_FAIL and 0x0 for none.
Outcome sizeAnswered(Thumbnails& s) {
  const FFMixed answer = s.module().call(FF_GET_THUMBNAIL, &s.size);
  const GetThumbnailStruct& size = s.size;
  if (isFail(answer)) {
    if (size.width == 0 && size.height == 0) return pass("none: the host draws its own");
    return failure("answered FF_FAIL with a size of " + sizeText(size.width, size.height));
  }
  const Outcome answered = expectSuccess(answer);
  if (!answered.passed) return answered;
  if (size.width == 0 || size.height == 0 || size.width > kLargestThumbnailSide ||
      size.height > kLargestThumbnailSide)
    return failure("a size of " + sizeText(size.width, size.height));
  s.hasThumbnail = true;
  return pass(sizeText(size.width, size.height));
}

// The second step, into a buffer with guard words after the pixels.
Outcome pixelsWithin(Thumbnails& s) {
  const size_t count = s.count();
  std::vector<uint32_t> buffer(count + kGuardWords, kGuard);
  GetThumbnailStruct request{s.size.width, s.size.height, buffer.data()};
  const Outcome answered = expectSuccess(s.module().call(FF_GET_THUMBNAIL, &request));
  if (!answered.passed) return answered;
  size_t past = 0;
  for (size_t i = count; i < buffer.size(); ++i) past += buffer[i] != kGuard;
  if (past > 0)
    return failure("it wrote " + std::to_string(past) + " of the 16 words past the pixels");
  if (request.width != s.size.width || request.height != s.size.height)
    return failure("the size changed to " + sizeText(request.width, request.height));
  s.first.assign(buffer.begin(), buffer.begin() + static_cast<long>(count));
  return pass();
}

Outcome visible(Thumbnails& s) {
  s.readFirst();
  if (s.first.empty()) return failure("no pixels were read");
  for (uint32_t pixel : s.first)
    if ((pixel & 0xFFu) != 0) return pass();
  return failure("every pixel's alpha (the low byte of 0xRRGGBBAA) is 0");
}

Outcome stable(Thumbnails& s) {
  s.readFirst();
  std::vector<uint32_t> again(s.count(), kGuard);
  const Outcome answered = expectSuccess(s.request(again));
  if (!answered.passed) return answered;
  return again == s.first ? pass() : failure("the pixels differ");
}

Steps thumbnailSteps(Thumbnails& s) {
  const auto hasThumbnail = [&s] { return s.hasThumbnail; };
  return {
      s.session.load(),
      s.session.initialise(),
      check("null-record", Severity::Robustness,
            "FF_GET_THUMBNAIL with a null record answers FF_FAIL",
            [&s] { return expectFail(s.module().call(FF_GET_THUMBNAIL, nullptr)); }),
      require("size", Severity::BreaksSomeHosts,
              "FF_GET_THUMBNAIL answers a size, or FF_FAIL and 0x0 for none", OnFailure::EndGroup,
              [&s] { return sizeAnswered(s); }),
      check("pixels", Severity::BreaksSomeHosts,
            "the pixels fill width x height x 4 bytes and no more",
            [&s] { return pixelsWithin(s); })
          .when(hasThumbnail),
      check("visible", Severity::BreaksSomeHosts,
            "the thumbnail shows something: not every pixel is transparent",
            [&s] { return visible(s); })
          .when(hasThumbnail),
      check("stable", Severity::BreaksSomeHosts, "a second request gives the same pixels",
            [&s] { return stable(s); })
          .when(hasThumbnail),
      s.session.deinitialise(),
  };
}

}  // namespace

const CheckGroup& thumbnailGroup() {
  static const CheckGroup group =
      declareGroup<Thumbnails>("thumbnail", "thumbnail", thumbnailSteps);
  return group;
}

}  // namespace ffglhost
