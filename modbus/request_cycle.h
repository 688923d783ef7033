#pragma once
// One request, one answer: the two ways a request goes out, and the receive handler that counts,
// shows and dispatches an answer to the decoder registered for the current response mode.

#include "modbus/frame.h"

#include <QByteArray>
#include <functional>
#include <map>

struct Controls;
struct FormVars;
class MSComm;

namespace modbus {

// Response modes: which decoder handles the next answer.
enum Mode : int
{
    ModePoll = 1,
    ModeReadOne = 2,
    ModeReadAll = 3,
    ModeWrite = 4, // no decoder: the answer is only shown
    ModeChangeAddress = 5,
    ModeReadAddress = 6,
};

// The text shown when a read finds the port closed.
inline const char* const kPortClosedMessage = "打开串口出错，请确定串口是否已被占用";

using Decoder = std::function<void(const QByteArray& answer)>;

class RequestCycle
{
public:
    RequestCycle(const Controls& ui, FormVars& vars, MSComm& comm);

    // Subsystems register their decoders once, at wiring time.
    void registerDecoder(int mode, Decoder decoder);

    // A read (modes 1 to 3) begins here, before the handler's own checks: the echo is emptied.
    void beginRead();
    // Sends a read whose checks passed. The port is checked first: when closed, the operator is told,
    // the red lamp comes forward and timed polling is silenced, and nothing is sent (false).
    // `fill` sets bytes 0 to 5 of an all-zero frame; the expected length follows from byte 5.
    bool sendRead(int mode, const std::function<void(Frame&)>& fill);

    // Sends a write or address request (modes 4 to 6): the echo is shown even when the port is
    // closed, in which case only the red lamp tells. The frame's CRC is added here.
    void sendEchoFirst(int mode, Frame frame);

    // The port's notification.
    void onComm();

private:
    void prepareReceive();

    const Controls& m_ui;
    FormVars& m_vars;
    MSComm& m_comm;
    std::map<int, Decoder> m_decoders;
};

} // namespace modbus
