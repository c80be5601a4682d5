// "Recuperar Parametros": creates the catalogue parameters missing for this system and brings
// the description and group of the others up to date, never overwriting a value that is set.

#include "shell/TEmpresa.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"

#include <QTime>

namespace {

// Both sides are upper-cased, so a row stored under another letter case is found rather than
// created a second time.
const QString filtroDaChave = QStringLiteral("WHERE UPPER(SISTEMA)=:SISTEMA AND UPPER(PARAMETRO)=:PARAMETRO");

// Empty catalogue text is stored as null, the state IncParametro later tests to decide whether a
// value may still be filled in.
QVariant valorOuNulo(const QString &valor)
{
    return valor.isEmpty() ? QVariant() : QVariant(valor);
}

} // namespace

// Works through the shared Parametros dataset, replacing its filter with this one key and leaving
// it open that way, so a caller must put the system filter back. Description and group are cut to
// 150 and 20 characters before the comparison as well as the write; otherwise a longer catalogue
// text would differ from its stored copy on every run. An updated row returns false, just as an
// unchanged one does.
bool TEmpresa::IncParametro(const QString &w_Descricao, const QString &w_Parametro, const QString &w_Valor,
                            const QString &w_grupo)
{
    const QString sistema = ContextoSistema::atual().SistemaAtual.toUpper();
    const QString descricao = w_Descricao.left(150);
    const QString grupo = w_grupo.left(20);

    Parametros.checkBrowseMode();
    Parametros.close();
    Parametros.selectSql()[2] = filtroDaChave;
    m_filtroParams = {{QStringLiteral("SISTEMA"), sistema}, {QStringLiteral("PARAMETRO"), w_Parametro.toUpper()}};
    abreParametros();

    if (Parametros.isEmpty()) {
        Parametros.append();
        Parametros.fieldByName("SISTEMA").setAsString(sistema);
        Parametros.fieldByName("PARAMETRO").setAsString(w_Parametro.toUpper());
        EscreveCampoProtegido(Parametros.fieldByName("GRUPO"), grupo);
        Parametros.fieldByName("DESCRICAO").setAsString(descricao);
        Parametros.fieldByName("VALOR").setValue(valorOuNulo(w_Valor));
        Parametros.post();
        return true;
    }

    const QString guardada = Parametros.fieldByName("DESCRICAO").asString();
    const QString grupoGuardado = Parametros.fieldByName("GRUPO").asString();
    const QString valor = Parametros.fieldByName("VALOR").asString();
    if (guardada == descricao && grupoGuardado == grupo && valor == w_Valor)
        return false;
    Parametros.edit();
    Parametros.fieldByName("DESCRICAO").setAsString(descricao);
    EscreveCampoProtegido(Parametros.fieldByName("GRUPO"), grupo);
    // Only a null value takes the catalogue's: a stored "N" stays "N" even when the catalogue says
    // "S".
    if (Parametros.fieldByName("VALOR").isNull())
        Parametros.fieldByName("VALOR").setValue(valorOuNulo(w_Valor));
    Parametros.post();
    return false;
}

qint16 TEmpresa::rodaLista(const std::vector<ParametroCatalogo> &lista)
{
    qint16 criados = 0;
    for (const ParametroCatalogo &p : lista)
        if (IncParametro(QString::fromUtf16(p.descricao), QString::fromUtf16(p.parametro),
                         QString::fromUtf16(p.valor), QString::fromUtf16(p.grupo)))
            ++criados;
    return criados;
}

qint16 TEmpresa::ParametrosZelvaro()
{
    return rodaLista(catalogoZelvaro());
}

// Runs the general list, then the stock list, and adds up the rows both created for the closing
// message.
void TEmpresa::BitBtn1Click()
{
    TimerBusca.stop();
    qint16 criados = 0;
    const QTime inicio = QTime::currentTime();
    criados = qint16(criados + rodaLista(catalogoGeral()));

    // Shared by the normal and the failing path of the stock list. A post that failed can leave
    // the row in edit, so it is cancelled before the dataset is closed and the whole system's list
    // reopened.
    auto restaura = [this] {
        if (Parametros.isEditing())
            Parametros.cancel();
        Parametros.close();
        filtroSistema();
        abreParametros();
        Parametros.enableControls();
    };
    Parametros.disableControls();
    try {
        criados = qint16(criados + ParametrosZelvaro());
    } catch (...) {
        restaura();
        throw;
    }
    restaura();
    grupoEscolhido.clear();

    const QTime fim = QTime::currentTime();
    // The tree reads its groups from the table, so it is rebuilt after the new rows are in.
    MostraArvore();
    emit estadoMudou();
    Prompter::current().information(QStringLiteral("Parametros Gerados com sucesso!\n") + QString::number(criados)
                                    + QStringLiteral(" itens criados,\nInicio: ") + inicio.toString(QStringLiteral("hh:mm:ss"))
                                    + QStringLiteral(" final: ") + fim.toString(QStringLiteral("hh:mm:ss")));
}
