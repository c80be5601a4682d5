#include "core/EncerramentoPorSinal.h"

#include "data/Embedded.h"

#include <QSocketNotifier>

#include <ibase.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int Sinais[] = {SIGTERM, SIGINT};

// The write end is read by the handler: a plain int set before the handler is installed.
volatile std::sig_atomic_t g_escrita = -1;
int g_leitura = -1;
struct sigaction g_anteriores[std::size(Sinais)];
std::atomic<bool> g_instalado{false};

extern "C" void aoReceberSinal(int)
{
    const int salvo = errno;
    const char byte = 1;
    // A full socket already holds a request: losing this byte loses nothing.
    [[maybe_unused]] const ssize_t escrito = ::write(g_escrita, &byte, 1);
    errno = salvo;
}

// Asked by the client library before it shuts the engine down; a non-zero answer to a
// shutdown that a signal started keeps the engine up for the program's own closing.
int recusaDesligarPorSinal(const int motivo, const int, void *)
{
    return motivo == fb_shutrsn_signal && g_instalado.load() ? 1 : 0;
}

void recusaDesligamentoDoMotor()
{
    static const bool registrado = [] {
        // The engine reads its configuration when the client library is first called; a lock
        // folder it refuses is reported by the first database use, not here.
        try {
            prepareEmbeddedEngine();
        } catch (const std::exception &) {
            return false;
        }
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, recusaDesligarPorSinal, fb_shut_confirmation, nullptr);
        return status[1] == 0;
    }();
    Q_UNUSED(registrado);
}

} // namespace

EncerramentoPorSinal::EncerramentoPorSinal(std::function<void()> encerrar, QObject *parent)
    : QObject(parent), m_encerrar(std::move(encerrar))
{
    if (g_instalado.load())
        throw std::logic_error("EncerramentoPorSinal: já existe um instalado");
    int par[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, par) != 0)
        throw std::runtime_error("EncerramentoPorSinal: socketpair");
    g_escrita = par[0];
    g_leitura = par[1];

    recusaDesligamentoDoMotor();
    g_instalado = true;

    struct sigaction acao {};
    acao.sa_handler = aoReceberSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(Sinais); ++i)
        ::sigaction(Sinais[i], &acao, &g_anteriores[i]);

    m_notificador = new QSocketNotifier(g_leitura, QSocketNotifier::Read, this);
    connect(m_notificador, &QSocketNotifier::activated, this, &EncerramentoPorSinal::le);
}

EncerramentoPorSinal::~EncerramentoPorSinal()
{
    for (size_t i = 0; i < std::size(Sinais); ++i)
        ::sigaction(Sinais[i], &g_anteriores[i], nullptr);
    g_instalado = false;
    delete m_notificador;
    ::close(g_leitura);
    ::close(g_escrita);
    g_leitura = -1;
    g_escrita = -1;
}

void EncerramentoPorSinal::le()
{
    char bytes[64];
    bool recebido = false;
    while (::read(g_leitura, bytes, sizeof bytes) > 0)
        recebido = true;
    if (!recebido)
        return;
    ++m_pedidos;
    if (m_encerrar)
        m_encerrar();
}
