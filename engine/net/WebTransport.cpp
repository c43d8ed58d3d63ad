/*
 * Gives the HTTP verb for each request method; a value outside the enum falls through to "GET".
 */
#include "engine/net/WebTransport.h"

namespace Engine {

const char* WebMethodName(EWebMethod method) {
    switch (method) {
        case EWebMethod::Get:
            return "GET";
        case EWebMethod::Head:
            return "HEAD";
        case EWebMethod::Post:
            return "POST";
    }
    return "GET";
}

}  // namespace Engine
