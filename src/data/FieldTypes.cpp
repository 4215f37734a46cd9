#include "Engine.h"

namespace data {

const char* FieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::Unknown: return "desconhecido";
        case FieldType::Integer: return "inteiro";
        case FieldType::Number: return "número";
        case FieldType::Text: return "texto";
        case FieldType::DateTime: return "data-hora";
        case FieldType::Blob: return "binário";
    }
    return "?";
}

ValueKind KindOf(FieldType type) {
    switch (type) {
        case FieldType::Integer: return ValueKind::Integer;
        case FieldType::Number: return ValueKind::Number;
        case FieldType::DateTime: return ValueKind::DateTime;
        case FieldType::Blob: return ValueKind::Blob;
        case FieldType::Unknown:
        case FieldType::Text: return ValueKind::Text;
    }
    return ValueKind::Text;
}

}  // namespace data
