// Empty marker components that UI templates carry so windows can find their items by type.
#pragma once
#include "platform/core/object.h"

namespace game {

// An item node of the attendance calendar.
class identifier_attendance : public eng::Component {
 public:
  const char* type_name() const override { return "identifier_attendance"; }
};

// An item node of the collection book.
class identifier_collectionItem : public eng::Component {
 public:
  const char* type_name() const override { return "identifier_collectionItem"; }
};

class FixedFont_number : public eng::Component {
 public:
  const char* type_name() const override { return "FixedFont_number"; }
};

class Id_card : public eng::Component {
 public:
  const char* type_name() const override { return "Id_card"; }
};

class Grab_mouse : public eng::Component {
 public:
  const char* type_name() const override { return "Grab_mouse"; }
};

class Grab_touch : public eng::Component {
 public:
  const char* type_name() const override { return "Grab_touch"; }
};

class toolField : public eng::Component {
 public:
  const char* type_name() const override { return "toolField"; }
};

}  // namespace game
