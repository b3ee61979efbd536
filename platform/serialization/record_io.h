// Reading saved records back, their JSON form, and field-by-field comparison.
//
// ReadRecord takes the bytes WriteRecord (cbor_writer.h) produces; FromJson takes the same
// structure as JSON. Both match fields by name: fields missing from the input keep the values
// they had, unknown names are ignored, null clears a nested record or an optional array, and a
// value of the wrong type fails with a message naming the field path, e.g.
//   "GardenBedDatas[3].Cost: expected int, found string".
// Bytes nested deeper than CborLimits allows (64 levels; a record needs a handful) or holding
// more values than it allows are refused before they are parsed.
// A failed read leaves the record as it was (nested records and arrays are built fresh and only
// put in place when everything has been read, so objects shared with other owners are never
// touched).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/serialization/cbor_shape.h"
#include "platform/serialization/fields.h"

namespace platform {

namespace record_io_detail {

template <class Json>
bool Fail(const FieldPath* path, std::string_view what, const Json* found, std::string* error) {
  if (error) {
    *error = path ? path->ToString() : std::string("(record)");
    *error += ": ";
    *error += what;
    if (found) {
      *error += ", found ";
      *error += found->type_name();
    }
  }
  return false;
}

template <class Json, class T>
bool ReadValue(const Json& j, T& out, const FieldPath* path, std::string* error);

template <class Json, FieldRecord R>
bool ReadRecordBody(const Json& j, R& out, const FieldPath* path, std::string* error) {
  if (!j.is_object()) return Fail(path, "expected a record (map)", &j, error);
  bool ok = true;
  auto visitor = [&](std::string_view name, auto& value) {
    if (!ok) return;
    auto it = j.find(name);
    if (it == j.end()) return;
    FieldPath here{path, name};
    ok = ReadValue(*it, value, &here, error);
  };
  out.Fields(visitor);
  return ok;
}

template <class Json, class T>
bool ReadValue(const Json& j, T& out, const FieldPath* path, std::string* error) {
  constexpr FieldShape shape = ShapeOf<T>();
  if constexpr (shape == FieldShape::Codec) {
    if (!j.is_string()) return Fail(path, "expected string", &j, error);
    FieldCodec<T>::FromString(j.template get_ref<const std::string&>(), out);
    return true;
  } else if constexpr (shape == FieldShape::Bool) {
    if (!j.is_boolean()) return Fail(path, "expected bool", &j, error);
    out = j.template get<bool>();
    return true;
  } else if constexpr (shape == FieldShape::Int) {
    if (j.is_number_unsigned()) {
      auto v = j.template get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return Fail<Json>(path, "value " + std::to_string(v) + " does not fit in int", nullptr, error);
      out = static_cast<int>(v);
      return true;
    }
    if (j.is_number_integer()) {
      auto v = j.template get<int64_t>();
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return Fail<Json>(path, "value " + std::to_string(v) + " does not fit in int", nullptr, error);
      out = static_cast<int>(v);
      return true;
    }
    return Fail(path, "expected int", &j, error);
  } else if constexpr (shape == FieldShape::Float || shape == FieldShape::Double) {
    if (!j.is_number()) return Fail(path, "expected number", &j, error);
    out = static_cast<T>(j.template get<double>());
    return true;
  } else if constexpr (shape == FieldShape::String) {
    if (!j.is_string()) return Fail(path, "expected string", &j, error);
    out = j.template get_ref<const std::string&>();
    return true;
  } else if constexpr (shape == FieldShape::Record) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    using R = typename T::element_type;
    auto fresh = std::make_shared<R>();
    if (!ReadRecordBody(j, *fresh, path, error)) return false;
    out = std::move(fresh);
    return true;
  } else if constexpr (shape == FieldShape::Array) {
    if (!j.is_array()) return Fail(path, "expected array", &j, error);
    using E = typename T::value_type;
    T items;
    items.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      FieldPath element{path, {}, i};
      E item{};
      if (!ReadValue(j[i], item, &element, error)) return false;
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  } else if constexpr (shape == FieldShape::OptionalArray) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    typename T::value_type items;
    if (!ReadValue(j, items, path, error)) return false;
    out = std::move(items);
    return true;
  }
}

// A float field goes out as the shortest decimal that reads back as the same float ("0.1", not
// "0.10000000149011612"), which keeps printed saves readable. (snprintf rather than
// std::to_chars, which the web build's libc++ lacks for floating point.)
inline double FloatForJson(float f) {
  if (!std::isfinite(f)) return f;
  char buf[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    const double d = std::strtod(buf, nullptr);
    if (static_cast<float>(d) == f) return d;
  }
  return f;
}

template <class T>
nlohmann::ordered_json ValueToJson(const T& value);

template <FieldRecord R>
nlohmann::ordered_json RecordToJson(const R& record) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  auto visitor = [&j](std::string_view name, const auto& value) { j[std::string(name)] = ValueToJson(value); };
  WalkFields(record, visitor);
  return j;
}

template <class T>
nlohmann::ordered_json ValueToJson(const T& value) {
  constexpr FieldShape shape = ShapeOf<T>();
  if constexpr (shape == FieldShape::Codec) {
    return std::string(std::string_view(FieldCodec<T>::ToString(value)));
  } else if constexpr (shape == FieldShape::Float) {
    return FloatForJson(value);
  } else if constexpr (shape == FieldShape::Bool || shape == FieldShape::Int || shape == FieldShape::Double ||
                       shape == FieldShape::String) {
    return value;
  } else if constexpr (shape == FieldShape::Record) {
    return value ? RecordToJson(*value) : nlohmann::ordered_json(nullptr);
  } else if constexpr (shape == FieldShape::Array) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const auto& item : value) a.push_back(ValueToJson<typename T::value_type>(item));
    return a;
  } else if constexpr (shape == FieldShape::OptionalArray) {
    return value ? ValueToJson(*value) : nlohmann::ordered_json(nullptr);
  }
}

template <class T>
bool ValuesEqual(const T& a, const T& b, const FieldPath* path, std::string* where);

template <FieldRecord R>
bool RecordBodiesEqual(const R& a, const R& b, const FieldPath* path, std::string* where) {
  if (&a == &b) return true;
  // Both records have the same type, so their fields come in the same order with the same
  // types: collect b's field addresses, then walk a and compare field i with b's field i.
  std::vector<const void*> theirs;
  auto collector = [&theirs](std::string_view, const auto& value) { theirs.push_back(&value); };
  WalkFields(b, collector);
  std::size_t i = 0;
  bool equal = true;
  auto comparer = [&](std::string_view name, const auto& mine) {
    using T = std::remove_cvref_t<decltype(mine)>;
    const T& other = *static_cast<const T*>(theirs[i++]);
    if (!equal) return;
    FieldPath here{path, name};
    equal = ValuesEqual(mine, other, &here, where);
  };
  WalkFields(a, comparer);
  return equal;
}

template <class T>
bool ValuesEqual(const T& a, const T& b, const FieldPath* path, std::string* where) {
  constexpr FieldShape shape = ShapeOf<T>();
  bool equal = true;
  if constexpr (shape == FieldShape::Codec) {
    equal = std::string_view(FieldCodec<T>::ToString(a)) == std::string_view(FieldCodec<T>::ToString(b));
  } else if constexpr (shape == FieldShape::Float || shape == FieldShape::Double) {
    equal = a == b || (std::isnan(a) && std::isnan(b));
  } else if constexpr (shape == FieldShape::Bool || shape == FieldShape::Int || shape == FieldShape::String) {
    equal = a == b;
  } else if constexpr (shape == FieldShape::Record) {
    if (a && b) return RecordBodiesEqual(*a, *b, path, where);
    equal = !a && !b;
  } else if constexpr (shape == FieldShape::Array) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      FieldPath element{path, {}, i};
      if (!ValuesEqual<typename T::value_type>(a[i], b[i], &element, where)) return false;
    }
    if (a.size() != b.size()) {
      // The first element only one side has.
      FieldPath element{path, {}, n};
      if (where) *where = element.ToString();
      return false;
    }
  } else if constexpr (shape == FieldShape::OptionalArray) {
    if (a && b) return ValuesEqual(*a, *b, path, where);
    equal = !a && !b;
  }
  if (!equal && where) *where = path ? path->ToString() : std::string("(record)");
  return equal;
}

}  // namespace record_io_detail

// Reads bytes written by WriteRecord into out. On failure returns false, leaves out unchanged and,
// when error is given, describes the problem.
template <FieldRecord R>
bool ReadRecord(const std::vector<uint8_t>& bytes, R& out, std::string* error = nullptr) {
  std::string shape;
  if (!CheckCborShape(bytes.data(), bytes.size(), CborLimits{}, &shape)) {
    if (error) *error = "not a readable record: " + shape;
    return false;
  }
  nlohmann::json j;
  try {
    j = nlohmann::json::from_cbor(bytes);
  } catch (const std::exception& e) {
    if (error) *error = std::string("not a readable record: ") + e.what();
    return false;
  }
  R copy = out;
  if (!record_io_detail::ReadRecordBody(j, copy, nullptr, error)) return false;
  out = std::move(copy);
  return true;
}

// The record as JSON, keys in field declaration order; absent records and arrays are null.
template <FieldRecord R>
nlohmann::ordered_json ToJson(const R& record) {
  return record_io_detail::RecordToJson(record);
}

// Fills out from JSON shaped like ToJson's output (nlohmann::json or nlohmann::ordered_json).
template <class Json, FieldRecord R>
bool FromJson(const Json& j, R& out, std::string* error = nullptr) {
  R copy = out;
  if (!record_io_detail::ReadRecordBody(j, copy, nullptr, error)) return false;
  out = std::move(copy);
  return true;
}

// Field by field, deep through nested records and arrays. An absent array differs from an empty
// one; NaN equals NaN so that a saved NaN compares equal to its loaded copy.
template <FieldRecord R>
bool RecordsEqual(const R& a, const R& b) {
  return record_io_detail::RecordBodiesEqual(a, b, nullptr, nullptr);
}

// Path of the first field that differs ("GardenBedDatas[3].Cost"), or "" when the records are
// equal. An array that is longer on one side names the first extra element.
template <FieldRecord R>
std::string FirstDifference(const R& a, const R& b) {
  std::string where;
  if (record_io_detail::RecordBodiesEqual(a, b, nullptr, &where)) return {};
  return where;
}

}  // namespace platform
