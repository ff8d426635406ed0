/*
 * Gives load failures their text: a fixed name per code, and one message built from place and
 * detail that also becomes the exception's own text.
 */
#include "data/load_error.h"

#include "core/json_reader.h"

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
  // Reached for a value outside the listed codes, so the caller still gets a string.
  return "?";
}

std::string LoadError::message() const {
  JsonPlace at{file.empty() ? std::string("<scene>") : file, line, column,
               objectId.empty() ? std::string() : "object '" + objectId + "'", field};
  return jsonMessage(at, detail);
}

// The base is built before error_, so the message is read from e before e is moved away.
SceneLoadError::SceneLoadError(LoadError e) : SceneError(e.message()), error_(std::move(e)) {}

}  // namespace ft
