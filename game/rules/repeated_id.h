#pragma once
// Removal from the repeated id fields of the save data (owned districts,
// held cards, a district's pieces): the last element moves into the gap, so
// such a list is unordered once something was removed.
#include <google/protobuf/repeated_field.h>

template <typename T, typename V>
bool RemoveRepeatedId(V value, google::protobuf::RepeatedField<T>* field) {
  for (int i = 0; i < field->size(); ++i) {
    if (field->Get(i) == static_cast<T>(value)) {
      field->SwapElements(i, field->size() - 1);
      field->RemoveLast();
      return true;
    }
  }
  return false;
}

template <typename T, typename V>
bool ContainsRepeatedId(const google::protobuf::RepeatedField<T>& field, V value) {
  for (const T& v : field) {
    if (v == static_cast<T>(value)) return true;
  }
  return false;
}
