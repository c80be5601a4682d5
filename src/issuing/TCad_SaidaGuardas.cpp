// What may still be changed on an exit: once printed, signed, made by another stock, written by
// the stock adjustment, or dated before the company's minimum date, the header, its lines and
// its kits refuse edits, inserts and deletes, whoever asks (the user, an import, a barcode
// dialog, the kit expansion).

#include "issuing/TCad_Saida.h"

#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"

namespace {

using Kind = Prompter::Kind;
using Recusa = TCad_Saida::Recusa;

QString numero(qint64 n)
{
    return QString::number(n);
}

QString outroEstoque(const TCad_Saida::EstadoSaida &e)
{
    return QStringLiteral("Esta Saida foi realizada pelo Estoque: ") + e.stok + QStringLiteral(".") + u'\r'
           + QStringLiteral("impossível realizar operação");
}

QString dataMinima(const TCad_Saida::EstadoSaida &e)
{
    return QStringLiteral("A Data mínima definida no Cadastro de Empresas\rpara Saidas é de ")
           + e.dataMinima.toString(QStringLiteral("dd/MM/yyyy")) + u'\r'
           + QStringLiteral("impossível lançar com data inferior");
}

QString verdade(bool b)
{
    return b ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
}

const QString ajusteModificar = QStringLiteral("Saida Realizada por Ajuste. impossível modificar");
const QString assinadaIncluir = QStringLiteral("Saida assinada digitalmente. impossível incluir novos itens");
const QString assinadaModificar = QStringLiteral("Saida assinada digitalmente. impossível modificar");

// The refusals most guards share, in their order: another stock (unless the adjustment wrote the
// exit), a date before the company's minimum, the stock adjustment.
std::optional<Recusa> estoqueDataAjuste(const TCad_Saida::EstadoSaida &e, Kind tipo)
{
    if (e.outroEstoque && !e.ajuste)
        return Recusa{tipo, outroEstoque(e)};
    if (e.antesDataMinima)
        return Recusa{tipo, dataMinima(e)};
    if (e.ajuste)
        return Recusa{Kind::Error, ajusteModificar};
    return std::nullopt;
}

// A printed exit's kits stay open within the day limit for an exit without attendance or of
// an inpatient attendance of code 3 without treatment.
bool kitAbertoImpresso(const TCad_Saida::EstadoSaida &e)
{
    return !e.passouLimiteDias && (!e.atendimento || (e.codigoInternamento3 && !e.tratamento));
}

} // namespace

TCad_Saida::EstadoSaida TCad_Saida::Estado()
{
    EstadoSaida e;
    Dataset &c = Saida1;
    auto campo = [&c](const char *nome) -> const Field & { return c.fieldByName(QLatin1String(nome)); };
    e.codsaida = campo("CODSAIDA").asLargeInt();
    e.impresso = campo("IMPRESSO").asString().trimmed() == u"S";
    e.assinado = !campo("ASSINATURA1").isNull() && campo("ASSINATURA1").asInteger() != 0;
    QString stok = campo("STOK").asString();
    while (stok.endsWith(u' '))
        stok.chop(1);
    e.stok = stok;
    e.outroEstoque = stok != Estoque;
    e.ajuste = campo("TIPOSAIDA").asString() == u"9";
    const QDate data = campo("DATA").isNull() ? QDate() : campo("DATA").asDateTime().date();
    e.dataMinima = DataMinimaSaida;
    e.diasLimite = DiasLimiteSaida;
    e.antesDataMinima = DataMinimaSaida.isValid() && data.isValid() && data < DataMinimaSaida;
    e.passouLimiteDias = data.isValid() && data < QDate::currentDate().addDays(-DiasLimiteSaida);
    const qint64 atendimento = campo("CODIGOINT").isNull() ? 0 : campo("CODIGOINT").asLargeInt();
    e.atendimento = atendimento > 0;
    e.tratamento = !campo("TRATAMENTO").isNull() && campo("TRATAMENTO").asInteger() > 0;
    if (e.atendimento) {
        Query q(m_dados.sgbd().TransFatura());
        q.setSql(QStringLiteral("SELECT CODIGOPLA FROM CPS1 WHERE CODIGOCPS = :CODIGOCPS"));
        q.setParam(QStringLiteral("CODIGOCPS"), atendimento);
        const QVariant plano = q.singleValue();
        const int codigo = plano.isValid() && !plano.isNull() ? plano.toInt() : 0;
        e.codigoInternamento = codigo == 3 || codigo == 7;
        e.codigoInternamento3 = codigo == 3;
    }
    e.cabecalhoGravado = c.state() == Dataset::State::Browse && !c.isEmpty();
    return e;
}

std::optional<Recusa> TCad_Saida::GuardaCabecalho(const EstadoSaida &e)
{
    if (e.assinado && e.impresso)
        return Recusa{Kind::Warning, assinadaModificar};
    if (e.outroEstoque && !e.ajuste)
        return Recusa{Kind::Warning, outroEstoque(e)};
    if (e.impresso && e.passouLimiteDias)
        return Recusa{Kind::Warning,
                      QStringLiteral("Saída já impressa/Data Superior ao permitido. Impossível modificar\r"
                                     "No momento esta configurado para ")
                          + QString::number(e.diasLimite) + QStringLiteral(" dias no cadastro de Empresas,") + u'\r'
                          + QStringLiteral("paramatros: diaslimetesaida")};
    return std::nullopt;
}

std::optional<Recusa> TCad_Saida::GuardaIncluirItem(const EstadoSaida &e)
{
    if (!e.cabecalhoGravado)
        return Recusa{Kind::Error, QStringLiteral("É necessário salvar a saída antes de incluir itens")};
    if (e.impresso)
        return Recusa{Kind::Error, QStringLiteral("Saída já impressa.\rCodigo da Saida:") + numero(e.codsaida) + u'\r'
                                       + QStringLiteral("Impossível modificar (7)")};
    if (auto r = estoqueDataAjuste(e, Kind::Warning))
        return r;
    if (e.assinado)
        return Recusa{Kind::Error, assinadaIncluir};
    return std::nullopt;
}

std::optional<Recusa> TCad_Saida::GuardaEditarItem(const EstadoSaida &e)
{
    if (e.impresso || e.assinado)
        return Recusa{Kind::Error, QStringLiteral("Saída já impressa ou assinada.\rCodigo da Saida:")
                                       + numero(e.codsaida) + u'\r' + QStringLiteral("Impossível modificar (2)")};
    if (auto r = estoqueDataAjuste(e, Kind::Warning))
        return r;
    return std::nullopt;
}

std::optional<Recusa> TCad_Saida::GuardaExcluirItem(const EstadoSaida &e, const QString &lote)
{
    if (e.impresso || e.assinado)
        return Recusa{Kind::Error, QStringLiteral("Saída já impressa ou assinada.\rCodigo da Saida:")
                                       + numero(e.codsaida) + u'\r' + QStringLiteral("Impossível modificar (1)")};
    if (e.ajuste)
        return Recusa{Kind::Error, QStringLiteral("Saída Realizada por Ajuste. Impossível modificar!")};
    if (e.outroEstoque)
        return Recusa{Kind::Error, outroEstoque(e)};
    // An item kept on the exit but never handed over goes whatever its date.
    if (lote.trimmed() == u"Não Dispensar")
        return std::nullopt;
    if (e.antesDataMinima)
        return Recusa{Kind::Error, dataMinima(e)};
    return std::nullopt;
}

std::optional<Recusa> TCad_Saida::GuardaIncluirKit(const EstadoSaida &e)
{
    if (!e.cabecalhoGravado)
        return Recusa{Kind::Error, QStringLiteral("É necessário salvar a saída antes de incluir itens")};
    if (auto r = estoqueDataAjuste(e, Kind::Error))
        return r;
    if (e.impresso) {
        const bool limite = e.passouLimiteDias;
        const bool emergencia = e.atendimento && !e.codigoInternamento;
        const bool internamento = e.atendimento && e.codigoInternamento && e.tratamento;
        if (limite || emergencia || internamento)
            return Recusa{Kind::Error, QStringLiteral("Saída já impressa.\rCodigo da Saida:") + numero(e.codsaida)
                                           + u'\r' + QStringLiteral("Impossível modificar (5)") + u'\r'
                                           + QStringLiteral("1 - limite de dias para alteação) = ") + verdade(limite)
                                           + u'\r' + QStringLiteral("2 - atendimento de emergência com paciente = ")
                                           + verdade(emergencia) + u'\r'
                                           + QStringLiteral("3 - internameno, com paciente e tratamento")
                                           + verdade(internamento)};
    }
    if (e.assinado)
        return Recusa{Kind::Error, assinadaIncluir};
    return std::nullopt;
}

std::optional<Recusa> TCad_Saida::GuardaEditarKit(const EstadoSaida &e)
{
    if (e.assinado)
        return Recusa{Kind::Error, assinadaModificar};
    if (auto r = estoqueDataAjuste(e, Kind::Warning))
        return r;
    if (e.impresso && !kitAbertoImpresso(e))
        return Recusa{Kind::Error, QStringLiteral("Saída já impressa.\rCodigo da Saida:") + numero(e.codsaida) + u'\r'
                                       + QStringLiteral("Impossível modificar (6)")};
    return std::nullopt;
}

std::optional<Recusa> TCad_Saida::GuardaExcluirKit(const EstadoSaida &e)
{
    if (e.ajuste)
        return Recusa{Kind::Error, ajusteModificar};
    if (e.outroEstoque)
        return Recusa{Kind::Error, outroEstoque(e)};
    if (e.antesDataMinima)
        return Recusa{Kind::Error, dataMinima(e)};
    if (e.impresso && !kitAbertoImpresso(e))
        return Recusa{Kind::Error, QStringLiteral("Saída já impressa.\rCodigo da Saida:") + numero(e.codsaida) + u'\r'
                                       + QStringLiteral("Impossível modificar (4)")};
    return std::nullopt;
}

void TCad_Saida::recusa(const std::optional<Recusa> &r)
{
    if (!r)
        return;
    Prompter::current().message(r->tipo, r->texto);
    throw SilentAbort();
}

void TCad_Saida::instalaGuardas()
{
    Saida1.beforeEdit.add(this, [this](Dataset &) { recusa(GuardaCabecalho(Estado())); });
    // Deleting the header takes its lines and kits with it (the database cascades), so their
    // guards hold too.
    Saida1.beforeDelete.add(this, [this](Dataset &) { recusa(RecusaExclusao(Estado())); });

    Saida2.beforeInsert.add(this, [this](Dataset &) {
        // A new exit is stored before its first line (the database gives its key), so a line
        // begun on a header still being typed saves the header first, with its own checks.
        if (Saida1.state() == Dataset::State::Insert)
            Gravar();
        recusa(GuardaIncluirItem(Estado()));
        AlterandoItem = false;
    });
    Saida2.beforeEdit.add(this, [this](Dataset &d) {
        recusa(GuardaEditarItem(Estado()));
        AlterandoItem = true;
        PosicaoItem = d.recNo();
    });
    Saida2.beforeDelete.add(this, [this](Dataset &d) {
        recusa(GuardaExcluirItem(Estado(), d.fieldByName(QStringLiteral("LOTE")).asString()));
        AlterandoItem = true;
        PosicaoItem = d.recNo();
    });

    Saida3.beforeInsert.add(this, [this](Dataset &) { recusa(GuardaIncluirKit(Estado())); });
    Saida3.beforeEdit.add(this, [this](Dataset &) { recusa(GuardaEditarKit(Estado())); });
    Saida3.beforeDelete.add(this, [this](Dataset &d) {
        SequenciaKitExcluido = d.fieldByName(QStringLiteral("SEQUENCIA")).value();
        recusa(GuardaExcluirKit(Estado()));
    });
}
