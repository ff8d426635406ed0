#include "data/load_error.h"

namespace ft {

const char* loadErrorCodeName(LoadErrorCode c) {
  switch (c) {
    case LoadErrorCode::FileNotFound:
      return "FileNotFound";
    case LoadErrorCode::Syntax:
      return "Syntax";
    case LoadErrorCode::BadStructure:
      return "BadStructure";
    case LoadErrorCode::UnknownComponent:
      return "UnknownComponent";
    case LoadErrorCode::UnknownField:
      return "UnknownField";
    case LoadErrorCode::WrongType:
      return "WrongType";
    case LoadErrorCode::DanglingReference:
      return "DanglingReference";
    case LoadErrorCode::MissingRequiredReference:
      return "MissingRequiredReference";
    case LoadErrorCode::DuplicateId:
      return "DuplicateId";
    case LoadErrorCode::UnknownPrefab:
      return "UnknownPrefab";
    case LoadErrorCode::BadOverride:
      return "BadOverride";
  }
  return "?";
}

std::string LoadError::message() const {
  std::string m = file.empty() ? std::string("<scene>") : file;
  m += ": ";
  if (line > 0) m += "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
  if (!objectId.empty()) m += "object '" + objectId + "': ";
  if (!field.empty()) m += "field '" + field + "': ";
  m += detail;
  return m;
}

SceneLoadError::SceneLoadError(LoadError e) : SceneError(e.message()), error_(std::move(e)) {}

}  // namespace ft
