// What the device behind a level dialog holds, as far as the dialog knows:
// the value the dialog was opened with, until a step is sent. At the end the
// device is settled: confirmed, it gets the value shown unless it holds it
// already; otherwise, after a step, the value the dialog was opened with
// (limited to what the device takes), so device and settings agree.
#pragma once

template <class Value>
class LevelDevice {
public:
    using Sender = bool (*)(Value);

    LevelDevice(Value opened, Value openedLimited, Sender send)
        : m_opened(opened), m_openedLimited(openedLimited), m_held(opened), m_send(send)
    {
    }

    // False when the device refuses the value.
    bool Send(Value value)
    {
        if (!m_send(value)) {
            return false;
        }
        m_held = value;
        return true;
    }

    void Settle(bool confirmed, Value shown)
    {
        if (confirmed) {
            if (m_held != shown) {
                Send(shown);
            }
        } else if (m_held != m_opened) {
            Send(m_openedLimited);
        }
    }

private:
    Value m_opened;
    Value m_openedLimited;
    Value m_held;
    Sender m_send;
};
