// The head of a request to the metrics endpoint as far as it has arrived:
// the input holds what came, then what may come after it, NUL-separated.

#include "FuzzSupport.h"
#include "monitor/metrics/RequestHead.h"

namespace {

constexpr qsizetype EndpointLimit = 8192;
constexpr qsizetype SmallLimit = 64;

bool Same(const RequestHead& a, const RequestHead& b) {
    return a.status == b.status && a.method == b.method && a.path == b.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // With no NUL in the input `later` is empty, and the second read below then only checks that
    // the same bytes give the same result.
    const QList<QByteArray> parts = Parts(data, size, 2);
    const QByteArray& received = parts[0];
    const QByteArray& later = parts[1];
    const RequestHead head = ReadRequestHead(received, EndpointLimit);
    if (head.status == RequestHead::Complete) {
        Require(head.path.startsWith('/'), "a path starts with a slash");
        Require(!head.path.contains('?'), "a path is without its query");
        Require(!head.method.contains(' ') && !head.path.contains(' '),
                "method and path are words of the request line");
    } else {
        // So for two heads that are not complete, Same comes down to comparing the status.
        Require(head.method.isEmpty() && head.path.isEmpty(),
                "only a complete head names a method and a path");
    }
    // These two results must be final: bytes that arrive later may not alter them. Other results
    // are not held to this.
    if (head.status == RequestHead::Complete || head.status == RequestHead::Malformed)
        Require(Same(ReadRequestHead(received + later, EndpointLimit), head),
                "what follows an ended head changes nothing");
    const RequestHead small = ReadRequestHead(received, SmallLimit);
    // Checked one way only, as a head too large for 64 bytes may well fit in 8192.
    if (small.status != RequestHead::TooLarge)
        Require(Same(small, head), "a larger limit refuses nothing a smaller one takes");
    return 0;
}
