// listing_image.h - keeps, from the listing's one reading, what the bytecode image and version
// blocks need. See Note [kept listing].

#pragma once

#include <cstdint>
#include <string_view>

#include "run_context.h"

namespace veltrix {

// Takes in the listing line by line and fills a ListingImage: an image line per code line
// and the first version line's version.
class ListingImageReader {
 public:
  // Empties image, which then takes what the lines give; room for a listing of
  // listing_bytes bytes is made at once.
  ListingImageReader(ListingImage& image, uint64_t listing_bytes);

  // Takes in the next listing line; call it for every line from the first.
  void Keep(std::string_view line);
  // True when no later line can add to the image or the version.
  bool done() const { return image_ended_ && image_.VersionFound; }

 private:
  void KeepCodeLine(std::string_view line);

  ListingImage& image_;
  int32_t line_number_ = 0;   // the listing line last taken in, counted from 1
  int32_t pc_ = 0;            // the program counter after the last code line
  bool image_ended_ = false;  // a line that is not code ended the code part
};

}  // namespace veltrix
