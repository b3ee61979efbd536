// A small CBOR (RFC 8949) encoder that writes straight into a reused byte buffer, and
// WriteRecord, the binary form of a saved record: a map from field name to value, in the order
// the record declares its fields. Only definite lengths are written.
//
// The buffer is cleared, not released: once its capacity suffices, encoding allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/serialization/fields.h"

namespace platform {

class CborWriter {
 public:
  // Clears out and appends everything written after.
  explicit CborWriter(std::vector<uint8_t>& out) : out_(out) { out_.clear(); }

  void WriteInt(int64_t value);
  void WriteUnsigned(uint64_t value);
  void WriteFloat(float value);    // always the 32-bit form
  void WriteDouble(double value);  // always the 64-bit form
  void WriteBool(bool value);
  void WriteNull();
  void WriteText(std::string_view text);
  // Starts an array of count items, or a map of count key-value pairs; the items follow.
  void BeginArray(std::size_t count);
  void BeginMap(std::size_t count);

 private:
  void Head(uint8_t major, uint64_t value);
  std::vector<uint8_t>& out_;
};

namespace cbor_detail {

template <class T>
void WriteValue(CborWriter& w, const T& value);

template <FieldRecord R>
void WriteRecordBody(CborWriter& w, const R& record) {
  w.BeginMap(FieldCount(record));
  auto visitor = [&w](std::string_view name, const auto& value) {
    w.WriteText(name);
    WriteValue(w, value);
  };
  WalkFields(record, visitor);
}

template <class T>
void WriteValue(CborWriter& w, const T& value) {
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
void WriteRecord(const R& record, std::vector<uint8_t>& out) {
  CborWriter w(out);
  cbor_detail::WriteRecordBody(w, record);
}

}  // namespace platform
