// The transfer worker's judge of Chunk replies, fed whole messages.
#include "fuzzsupport.h"

#include "model/sysex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray message = inputBytes(data, size);
    const QByteArray untouched("untouched");
    QByteArray payload = untouched;
    switch (sysex::judgeChunkReply(message, &payload)) {
    case sysex::ChunkVerdict::Ignore:
    case sysex::ChunkVerdict::Reject:
        require(payload == untouched, "only an accepted reply yields data");
        break;
    case sysex::ChunkVerdict::Accept:
        require(message.size() >= 7 && message.size() <= 256, "accepted replies have a sane size");
        require(payload.size() == quint8(message.at(4)), "the count byte counts the payload");
        require(sysex::checkByte(payload) == quint8(message.at(5)), "the check byte matches");
        // What the module would send for this payload is judged the same way.
        QByteArray again;
        require(sysex::judgeChunkReply(sysex::chunkReply(payload), &again)
                                == sysex::ChunkVerdict::Accept
                        && again == payload,
                "a rebuilt reply is accepted with the same payload");
        break;
    }
    return 0;
}
