// Fields by name: the one list of a saved record's fields that drives the binary serializer, the
// JSON form, equality in tests and the debug drawers.
//
// A record lists its fields once, in order:
//
//   struct UpgradeData {
//     int upgradeCost = 0;
//     int level = 1;
//     template <class V> void Fields(V& v) {
//       v("upgradeCost", upgradeCost);
//       v("level", level);
//     }
//   };
//
// Field types:
//   bool, int, float, double, std::string
//   std::shared_ptr<R>                 a nested record R; null means absent
//   std::vector<T>                     T any field type below
//   std::optional<std::vector<T>>      an array that may be absent (nullopt) or present, even empty
//   any type with a FieldCodec         stored as text (for instance a configuration asset by name)
// where T may be bool, int, float, double, std::string, std::shared_ptr<R> or a codec type.
//
// Visitors that only read (writing, JSON, comparing) walk a const record through
// WalkFields(const R&, V&); they receive non-const references but never change them.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

// A field type kept as text gets a FieldCodec of its own:
//
//   template <> struct FieldCodec<const PlantData*> {
//     static std::string ToString(const PlantData* const& p) { return p ? p->name : ""; }
//     static void FromString(const std::string& s, const PlantData*& p) { p = FindPlant(s); }
//   };
//
// ToString may also return std::string_view or a const std::string& to avoid copying.
// A codec takes precedence over the built-in handling of the type.
template <class T, class Enable = void>
struct FieldCodec {};

template <class T>
concept HasFieldCodec = requires(const T& value, const std::string& text, T& out) {
  { FieldCodec<T>::ToString(value) } -> std::convertible_to<std::string_view>;
  FieldCodec<T>::FromString(text, out);
};

namespace fields_detail {

struct Probe {
  template <class T>
  void operator()(std::string_view, T&) {}
};

template <class T>
struct SharedPtrOf : std::false_type {};
template <class T>
struct SharedPtrOf<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct VectorOf : std::false_type {};
template <class T>
struct VectorOf<std::vector<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct OptionalOf : std::false_type {};
template <class T>
struct OptionalOf<std::optional<T>> : std::true_type {
  using Element = T;
};

}  // namespace fields_detail

template <class R>
concept FieldRecord = std::is_class_v<R> && requires(R& r, fields_detail::Probe& p) {
  r.Fields(p);
};

enum class FieldShape { Bool, Int, Float, Double, String, Codec, Record, Array, OptionalArray };

template <class T>
consteval FieldShape ShapeOf() {
  using fields_detail::OptionalOf, fields_detail::SharedPtrOf, fields_detail::VectorOf;
  if constexpr (HasFieldCodec<T>) {
    return FieldShape::Codec;
  } else if constexpr (std::is_same_v<T, bool>) {
    return FieldShape::Bool;
  } else if constexpr (std::is_same_v<T, int>) {
    return FieldShape::Int;
  } else if constexpr (std::is_same_v<T, float>) {
    return FieldShape::Float;
  } else if constexpr (std::is_same_v<T, double>) {
    return FieldShape::Double;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return FieldShape::String;
  } else if constexpr (SharedPtrOf<T>::value) {
    static_assert(FieldRecord<typename SharedPtrOf<T>::Element>,
                  "a shared_ptr field must point to a record with a Fields(v) member");
    return FieldShape::Record;
  } else if constexpr (VectorOf<T>::value) {
    ShapeOf<typename VectorOf<T>::Element>();  // checks the element type
    return FieldShape::Array;
  } else if constexpr (OptionalOf<T>::value) {
    static_assert(VectorOf<typename OptionalOf<T>::Element>::value,
                  "only std::optional<std::vector<T>> is supported as an optional field");
    ShapeOf<typename OptionalOf<T>::Element>();
    return FieldShape::OptionalArray;
  } else {
    static_assert(sizeof(T) == 0,
                  "unsupported field type: use bool, int, float, double, std::string, "
                  "std::shared_ptr<Record>, std::vector, std::optional<std::vector> or a FieldCodec");
    return FieldShape::Bool;
  }
}

// Walks a record for a visitor that does not modify it.
template <FieldRecord R, class V>
void WalkFields(const R& record, V& visitor) {
  const_cast<R&>(record).Fields(visitor);
}

template <FieldRecord R>
std::size_t FieldCount(const R& record) {
  std::size_t n = 0;
  auto counter = [&n](std::string_view, auto&) { ++n; };
  WalkFields(record, counter);
  return n;
}

// A path to a field ("GardenBedDatas[3].Cost") kept as a chain on the stack; rendered to text
// only when it is needed for a message.
struct FieldPath {
  const FieldPath* parent = nullptr;
  std::string_view name;  // empty for an array element
  std::size_t index = 0;

  std::string ToString() const {
    std::string s = parent ? parent->ToString() : std::string();
    if (name.empty() && parent) {
      s += '[';
      s += std::to_string(index);
      s += ']';
    } else {
      if (!s.empty()) s += '.';
      s += name;
    }
    return s;
  }
};

}  // namespace platform
