#pragma once
// Little-endian values built byte by byte, and a cursor over a byte span that
// refuses to read past its end. The libraries and the tables read and write their
// numbers through these, so the byte order is written down once.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace filesafe {

inline uint16_t LoadU16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
inline int16_t LoadI16(const uint8_t* p) {
  return int16_t(LoadU16(p));
}
inline uint32_t LoadU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t LoadI32(const uint8_t* p) {
  return int32_t(LoadU32(p));
}

inline void StoreU16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Position() const { return pos_; }
  size_t Remaining() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ >= bytes_.size(); }

  std::optional<uint8_t> U8() {
    if (Remaining() < 1) return std::nullopt;
    return bytes_[pos_++];
  }
  std::optional<uint16_t> U16() {
    if (Remaining() < 2) return std::nullopt;
    uint16_t v = LoadU16(bytes_.data() + pos_);
    pos_ += 2;
    return v;
  }
  std::optional<uint32_t> U32() {
    if (Remaining() < 4) return std::nullopt;
    uint32_t v = LoadU32(bytes_.data() + pos_);
    pos_ += 4;
    return v;
  }
  std::optional<int32_t> I32() {
    auto v = U32();
    if (!v) return std::nullopt;
    return int32_t(*v);
  }
  // Copies n bytes out, or nothing when fewer remain.
  bool Read(void* out, size_t n) {
    if (Remaining() < n) return false;
    std::memcpy(out, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  std::span<const uint8_t> Take(size_t n) {
    if (Remaining() < n) n = Remaining();
    auto s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  bool Skip(size_t n) {
    if (Remaining() < n) return false;
    pos_ += n;
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

// a * b, or nothing when the product does not fit.
inline std::optional<uint64_t> CheckedMul(uint64_t a, uint64_t b) {
  uint64_t r;
  if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
  return r;
}

}  // namespace filesafe
