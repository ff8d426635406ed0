// Why a scene or prefab file was refused: a code tests can assert, and the place.
//
//   try { files.prepare("Glass"); }
//   catch (const SceneLoadError& e) { if (e.error().code == LoadErrorCode::DanglingReference) ... }
//
// `message()` reads "scenes/Glass.json: object 'row3': field 'left': no object with id 'p9'";
// a syntax error also carries the line and column (1-based) of the fault.
#pragma once

#include <string>

#include "core/scene.h"

namespace ft {

enum class LoadErrorCode {
  FileNotFound,
  Syntax,
  BadStructure,              // wrong shape: a key of the wrong JSON type, a parent cycle, ...
  UnknownComponent,          // no registered type of that name, or one that cannot be added
  UnknownField,              // a key the object, component or file does not know
  WrongType,                 // a value of the wrong kind for its field
  DanglingReference,         // {"ref": id} to no object, or to a component the object lacks
  MissingRequiredReference,  // a Need::Required field absent or null
  DuplicateId,
  UnknownPrefab,
  BadOverride,  // an override path or component the prefab does not have
};
const char* loadErrorCodeName(LoadErrorCode c);

struct LoadError {
  LoadErrorCode code = LoadErrorCode::BadStructure;
  std::string file;
  std::string objectId;
  std::string field;
  std::string detail;
  int line = 0, column = 0;
  std::string message() const;
};

class SceneLoadError : public SceneError {
 public:
  explicit SceneLoadError(LoadError e);
  const LoadError& error() const { return error_; }

 private:
  LoadError error_;
};

}  // namespace ft
