// A small CBOR (RFC 8949) encoder that writes straight into a reused byte buffer, and
// WriteRecord, the binary form of a saved record: a map from field name to value, in the order
// the record declares its fields. Only definite lengths are written.
//
// The buffer is cleared, not released: once its capacity suffices, encoding allocates nothing.
// The writer keeps a cursor into the buffer and checks for room once per value; the buffer holds
// exactly the bytes written once Finish() has run (the destructor runs it too).
//
// WriteRecord is compiled as one function for the whole record (every field walk inlined), so
// the cursor stays in registers and each field name is copied with its length known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/serialization/fields.h"

// The web build is made for size (its download has a budget), so it leaves inlining to the compiler.
#if defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define CLOUDACRE_CBOR_INLINE [[gnu::always_inline]] inline
#define CLOUDACRE_CBOR_FLATTEN [[gnu::flatten]]
#else
#define CLOUDACRE_CBOR_INLINE inline
#define CLOUDACRE_CBOR_FLATTEN
#endif

namespace platform {

class CborWriter {
 public:
  // Clears out; what is written after goes there. What the buffer held is written over (a record
  // saved again is about as long as the time before), so only what grows past it is cleared.
  explicit CborWriter(std::vector<uint8_t>& out) : out_(&out) {
    begin_ = at_ = out.data();
    end_ = begin_ + out.size();
  }
  ~CborWriter() { Finish(); }
  CborWriter(const CborWriter&) = delete;
  CborWriter& operator=(const CborWriter&) = delete;

  // Cuts the buffer to the bytes written. Nothing may be written after.
  void Finish() {
    if (!out_) return;
    out_->resize(static_cast<std::size_t>(at_ - begin_));
    out_ = nullptr;
  }

  CLOUDACRE_CBOR_INLINE void WriteInt(int64_t value) {
    if (value >= 0) {
      Head(kUnsigned, static_cast<uint64_t>(value));
    } else {
      // -1 - n, computed without overflow for the most negative value.
      Head(kNegative, ~static_cast<uint64_t>(value));
    }
  }
  CLOUDACRE_CBOR_INLINE void WriteUnsigned(uint64_t value) { Head(kUnsigned, value); }
  // Always the 32-bit form.
  CLOUDACRE_CBOR_INLINE void WriteFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);  // std::bit_cast is missing from the web libc++
    uint8_t* p = Room(5);
    p[0] = (kSimple << 5) | 26;
    Put32(p + 1, bits);
  }
  // Always the 64-bit form.
  CLOUDACRE_CBOR_INLINE void WriteDouble(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    uint8_t* p = Room(9);
    p[0] = (kSimple << 5) | 27;
    Put32(p + 1, static_cast<uint32_t>(bits >> 32));
    Put32(p + 5, static_cast<uint32_t>(bits));
  }
  CLOUDACRE_CBOR_INLINE void WriteBool(bool value) { *Room(1) = value ? 0xF5 : 0xF4; }
  CLOUDACRE_CBOR_INLINE void WriteNull() { *Room(1) = 0xF6; }
  CLOUDACRE_CBOR_INLINE void WriteText(std::string_view text) {
    const std::size_t n = text.size();
    if (n < 24) {
      // Head and letters in one go (field names are short).
      uint8_t* p = Room(n + 1);
      p[0] = static_cast<uint8_t>((kText << 5) | n);
      if (n) std::memcpy(p + 1, text.data(), n);
      return;
    }
    Head(kText, n);
    std::memcpy(Room(n), text.data(), n);
  }
  // Starts an array of count items, or a map of count key-value pairs; the items follow.
  CLOUDACRE_CBOR_INLINE void BeginArray(std::size_t count) { Head(kArray, count); }
  CLOUDACRE_CBOR_INLINE void BeginMap(std::size_t count) { Head(kMap, count); }

 private:
  static constexpr uint8_t kUnsigned = 0, kNegative = 1, kText = 3, kArray = 4, kMap = 5, kSimple = 7;

  CLOUDACRE_CBOR_INLINE static void Put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
  }
  CLOUDACRE_CBOR_INLINE void Head(uint8_t major, uint64_t value) {
    const uint8_t m = static_cast<uint8_t>(major << 5);
    if (value < 24) {
      *Room(1) = static_cast<uint8_t>(m | value);
    } else if (value <= 0xFF) {
      uint8_t* p = Room(2);
      p[0] = m | 24;
      p[1] = static_cast<uint8_t>(value);
    } else if (value <= 0xFFFF) {
      uint8_t* p = Room(3);
      p[0] = m | 25;
      p[1] = static_cast<uint8_t>(value >> 8);
      p[2] = static_cast<uint8_t>(value);
    } else if (value <= 0xFFFFFFFFull) {
      uint8_t* p = Room(5);
      p[0] = m | 26;
      Put32(p + 1, static_cast<uint32_t>(value));
    } else {
      uint8_t* p = Room(9);
      p[0] = m | 27;
      Put32(p + 1, static_cast<uint32_t>(value >> 32));
      Put32(p + 5, static_cast<uint32_t>(value));
    }
  }
  // n bytes of room at the cursor, which moves past them.
  CLOUDACRE_CBOR_INLINE uint8_t* Room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - at_) < n) {
      const std::size_t used = static_cast<std::size_t>(at_ - begin_);
      begin_ = Grow(*out_, used + n);
      at_ = begin_ + used;
      end_ = begin_ + out_->size();
    }
    uint8_t* p = at_;
    at_ += n;
    return p;
  }
  // Makes the buffer hold at least `needed` bytes (keeping what is in it), growing it by half
  // again at least, and returns its start.
  // Static, so that the writer itself never leaves the registers of the function writing.
  static uint8_t* Grow(std::vector<uint8_t>& out, std::size_t needed);

  std::vector<uint8_t>* out_;
  uint8_t* begin_ = nullptr;
  uint8_t* at_ = nullptr;
  uint8_t* end_ = nullptr;
};

namespace cbor_detail {

template <class T>
void WriteValue(CborWriter& w, const T& value);

template <FieldRecord R>
CLOUDACRE_CBOR_INLINE void WriteRecordBody(CborWriter& w, const R& record) {
  w.BeginMap(FieldCount(record));
  auto visitor = [&w](std::string_view name, const auto& value) {
    w.WriteText(name);
    WriteValue(w, value);
  };
  WalkFields(record, visitor);
}

template <class T>
CLOUDACRE_CBOR_INLINE void WriteValue(CborWriter& w, const T& value) {
  constexpr FieldShape shape = ShapeOf<T>();
  if constexpr (shape == FieldShape::Codec) {
    w.WriteText(FieldCodec<T>::ToString(value));
  } else if constexpr (shape == FieldShape::Bool) {
    w.WriteBool(value);
  } else if constexpr (shape == FieldShape::Int) {
    w.WriteInt(value);
  } else if constexpr (shape == FieldShape::Float) {
    w.WriteFloat(value);
  } else if constexpr (shape == FieldShape::Double) {
    w.WriteDouble(value);
  } else if constexpr (shape == FieldShape::String) {
    w.WriteText(value);
  } else if constexpr (shape == FieldShape::Record) {
    if (value) {
      WriteRecordBody(w, *value);
    } else {
      w.WriteNull();
    }
  } else if constexpr (shape == FieldShape::Array) {
    w.BeginArray(value.size());
    for (const auto& item : value) WriteValue<typename T::value_type>(w, item);
  } else if constexpr (shape == FieldShape::OptionalArray) {
    if (value) {
      WriteValue(w, *value);
    } else {
      w.WriteNull();
    }
  }
}

}  // namespace cbor_detail

// Replaces out's contents with the record's CBOR form. Absent nested records and arrays are
// written as null, so a reader can tell them from a missing field.
template <FieldRecord R>
CLOUDACRE_CBOR_FLATTEN void WriteRecord(const R& record, std::vector<uint8_t>& out) {
  CborWriter w(out);
  cbor_detail::WriteRecordBody(w, record);
  w.Finish();
}

}  // namespace platform
