/*
 * Decides when an incremental search is due and turns the typed text into an SQL comparison.
 * TeclaNaBusca() restarts the wait, TickDaBusca() counts it, and ExecutaBusca() runs the search
 * and clears the counter and the changed flag, both owned by the caller.
 */
#include "ui/BuscaIncremental.h"

#include "data/Dataset.h"

// Partial search turns "ana lima" into LIKE "%ana%lima%", or "%ana%lima" with `curingaSoAntes`;
// otherwise it is ">=" with "ana lima". Blank text leaves `executa` false.
CondicaoBusca MontaBusca(const QString &texto, bool buscaParcial, bool curingaSoAntes)
{
    CondicaoBusca c;
    QString t = texto.trimmed().left(TamanhoMaximoBusca);
    if (t.isEmpty())
        return c;
    const QString semFinal = SemBrancosNoFim(texto);
    const bool parecido = buscaParcial || semFinal.startsWith(u'%');
    c.executa = true;
    c.operador = parecido ? QStringLiteral("LIKE") : QStringLiteral(">=");
    if (buscaParcial) {
        const qsizetype branco = t.indexOf(u' ');
        if (branco >= 0)
            t[branco] = u'%';
    }
    const QString curinga = parecido ? QStringLiteral("%") : QString();
    c.valor = curinga + t + (curingaSoAntes ? QString() : curinga);
    return c;
}

QString AplicaModeloBusca(const QString &modelo, const QString &operador)
{
    // The cast length matches the cut made in MontaBusca().
    const QString parametro = QStringLiteral("CAST(:BUSCA AS VARCHAR(%1))").arg(TamanhoMaximoBusca);
    QString linha = modelo;
    linha.replace(QLatin1String("{op}"), operador);
    linha.replace(QLatin1String("{busca}"), QStringLiteral("UPPER(") + parametro + u')');
    linha.replace(QLatin1String("{texto}"), parametro);
    return linha;
}

QString SemBrancosNoFim(QString texto)
{
    while (!texto.isEmpty() && texto.back().isSpace())
        texto.chop(1);
    return texto;
}

bool TeclaNaBusca(QChar tecla, int &contaTicks, bool &buscaAlterada, int ticksAteBuscar, bool enterBuscaJa)
{
    if (tecla == QChar(27))
        return true;
    // With a limit of 3, Enter sets the counter to 3 and the next tick makes it 4, which passes
    // the "greater than" test.
    contaTicks = enterBuscaJa && tecla == QChar(13) ? ticksAteBuscar : 0;
    buscaAlterada = true;
    return false;
}

bool TickDaBusca(int &contaTicks, int ticksAteBuscar, bool buscaAlterada, const QString &texto)
{
    ++contaTicks;
    return contaTicks > ticksAteBuscar && buscaAlterada && !texto.trimmed().isEmpty();
}

void ExecutaBusca(int &contaTicks, bool &buscaAlterada, Dataset *ds, const std::function<void()> &busca)
{
    if (ds)
        ds->disableControls();
    try {
        busca();
    } catch (...) {
        // Cleared before rethrowing, so the next tick does not repeat the failed search.
        contaTicks = 0;
        buscaAlterada = false;
        if (ds)
            ds->enableControls();
        throw;
    }
    contaTicks = 0;
    buscaAlterada = false;
    if (ds)
        ds->enableControls();
}

bool MoveNaLista(Dataset &ds, bool paraCima)
{
    if (!ds.active() || ds.isEmpty())
        return false;
    if (paraCima)
        ds.prior();
    else
        ds.next();
    // Also true at the first or last row, where the cursor has nowhere to go.
    return true;
}
