#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns the system's request to end the process (SIGTERM, as a session that logs out or a
// service manager sends, and SIGINT, Ctrl+C in a terminal) into a call of `encerrar` on the
// UI thread, so that the program ends through its own closing path: the login row closed, the
// databases detached, the process ended with its exit code. The handler itself only writes a
// byte to a socket pair (all a signal handler may safely do); a notifier reads it in the event
// loop. A request that arrives while no event loop runs waits for the next one.
//
// The embedded engine's client library catches these signals too, and on its own would shut
// the engine down under the open screens and leave the process running: while an object of
// this class lives, the engine refuses a shutdown asked for by a signal.
//
// One at a time, owned by main() for the run; the previous handlers come back when it goes.
//
//   EncerramentoPorSinal sinais([&janela] { janela.close(); });
class EncerramentoPorSinal : public QObject {
    Q_OBJECT
public:
    explicit EncerramentoPorSinal(std::function<void()> encerrar, QObject *parent = nullptr);
    ~EncerramentoPorSinal() override;
    EncerramentoPorSinal(const EncerramentoPorSinal &) = delete;
    EncerramentoPorSinal &operator=(const EncerramentoPorSinal &) = delete;

    // How many requests have arrived so far (a second signal while the first is being served
    // counts, and calls `encerrar` again).
    int pedidos() const { return m_pedidos; }

private:
    void le();

    std::function<void()> m_encerrar;
    QSocketNotifier *m_notificador = nullptr;
    int m_pedidos = 0;
};
