// Every incremental-search lookup runs its search from its own timer: ticking at the lookup's
// interval, the typed text is searched once the wait is over, and the list stays read-only.

#include "lookups/AmbienteConsultasDedicadas.h"
#include "lookups/TConsultaAPac.h"
#include "lookups/TConsultaConvenio.h"
#include "lookups/TConsultaFor.h"
#include "lookups/TConsultaMedicos.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

namespace {

// One lookup under test, with its concrete type hidden behind two functions so that a single loop
// can run them all.
struct Caso {
    const char *nome;
    int intervalo;
    std::function<std::unique_ptr<ConsultaIncremental>(TSGBD &)> cria;
    std::function<void(ConsultaIncremental &, const QString &)> digita;
};

template <class Logica>
Caso caso(const char *nome, std::function<std::unique_ptr<Logica>(TSGBD &)> cria)
{
    // The cast back to Logica holds because `digita` is only given the object that the same case's
    // `cria` built. Typing has to go through the concrete class, whose w_BuscaChange is called as
    // the search box would.
    return {nome, Logica::IntervaloTimer, [cria](TSGBD &s) -> std::unique_ptr<ConsultaIncremental> { return cria(s); },
            [](ConsultaIncremental &c, const QString &texto) { static_cast<Logica &>(c).w_BuscaChange(texto); }};
}

TEST(ConsultaIncremental, OTimerDeCadaConsultaBuscaOTextoDigitadoUmaVez)
{
    AmbienteConsultasDedicadas a;
    const Caso casos[] = {
        caso<TConsultaFor>("fornecedores", [](TSGBD &s) { return std::make_unique<TConsultaFor>(s.TransZelva()); }),
        caso<TConsultaAPac>("pacientes", [](TSGBD &s) { return std::make_unique<TConsultaAPac>(s.TransFatura()); }),
        caso<TConsultaConvenio>("convênios",
                                [](TSGBD &s) { return std::make_unique<TConsultaConvenio>(s.TransFatura()); }),
        caso<TConsultaMedicos>("profissionais",
                               [](TSGBD &s) { return std::make_unique<TConsultaMedicos>(s.TransFatura(), nullptr); }),
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        std::unique_ptr<ConsultaIncremental> c = k.cria(a.sgbd());
        EXPECT_EQ(c->Timer1.interval(), k.intervalo);
        EXPECT_FALSE(c->Timer1.isActive()) << "the dialog starts the timer";
        EXPECT_TRUE(c->Query1.readOnly());

        k.digita(*c, QStringLiteral("A"));
        ASSERT_TRUE(c->BuscaAlterada);
        // Counting starts after the text is typed and before the timer runs, so only openings
        // caused by ticks are counted.
        int aberturas = 0;
        c->Query1.afterOpen.add(c.get(), [&aberturas](Dataset &) { ++aberturas; });
        QElapsedTimer relogio;
        relogio.start();
        c->Timer1.start();
        // The flag is cleared by the search itself, and the five-second limit ends the loop if
        // that never happens.
        while (c->BuscaAlterada && relogio.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 esperado = qint64(k.intervalo) * ConsultaIncremental::TicksAteBuscar;
        EXPECT_FALSE(c->BuscaAlterada) << "the search never ran";
        // One interval of slack is allowed: with 100 ms and 5 ticks, for example, the wait is 500
        // ms and anything from 400 ms passes.
        EXPECT_GE(relogio.elapsed(), esperado - k.intervalo) << "searched before the wait was over";
        // Further ticks with nothing typed search nothing.
        const int depois = aberturas;
        // Leaves the timer running for three more intervals, time enough for a repeated search to
        // show up in the count.
        relogio.restart();
        while (relogio.elapsed() < 3 * k.intervalo)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        c->Timer1.stop();
        // A search may open the dataset more than once, so the first check asks for at least one
        // opening and the second for none afterwards.
        EXPECT_GE(depois, 1);
        EXPECT_EQ(aberturas, depois);
    }
}

} // namespace
