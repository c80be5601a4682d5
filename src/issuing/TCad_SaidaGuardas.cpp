// What may still be changed on an exit: once printed, signed, made by another stock, written by
// the stock adjustment, or dated before the company's minimum date, the header, its lines and
// its kits refuse edits, inserts and deletes, whoever asks (the user, an import, a barcode
// dialog, the kit expansion).

#include "issuing/TCad_Saida.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "data/FieldType.h"
#include "data/Query.h"

namespace {

using Kind = Prompter::Kind;

// Names the stock held in the exit's STOK field, which EstadoDe has already stripped of trailing
// blanks, so the full stop follows the code directly.
QString outroEstoque(const TCad_Saida::EstadoSaida &e)
{
    return QStringLiteral("Esta Saida foi realizada pelo Estoque: ") + e.stok + QStringLiteral(".") + u'\r'
           + QStringLiteral("impossível realizar operação");
}

// Shows the limit itself, not the exit's own date. It is reached only with antesDataMinima set,
// which requires a valid minimum, so the date always formats.
QString dataMinima(const TCad_Saida::EstadoSaida &e)
{
    return QStringLiteral("A Data mínima definida no Cadastro de Empresas\rpara Saidas é de ")
           + e.dataMinima.toString(QStringLiteral("dd/MM/yyyy")) + u'\r'
           + QStringLiteral("impossível lançar com data inferior");
}

// Spells out the three conditions in the refusal of a kit insert on a printed exit, so the user
// can read which one closed it.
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

// Works out the state from a lookup by field name, so the same rules judge a dataset row and a
// stored header held in a map. It leaves cabecalhoGravado and loteLinha untouched; callers that
// need them set them afterwards.
TCad_Saida::EstadoSaida TCad_Saida::EstadoDe(const std::function<QVariant(const char *)> &valor)
{
    EstadoSaida e;
    auto texto = [&valor](const char *nome) { return Convert::toString(valor(nome)); };
    // A name absent from a header map comes back as an invalid QVariant, so both invalid and null
    // count as no value.
    auto nulo = [&valor](const char *nome) {
        const QVariant v = valor(nome);
        return !v.isValid() || v.isNull();
    };
    e.codsaida = Convert::toInt64(valor("CODSAIDA"));
    e.impresso = texto("IMPRESSO").trimmed() == u"S";
    // A null or zero ASSINATURA1 means unsigned; any other number means signed.
    e.assinado = !nulo("ASSINATURA1") && Convert::toInt(valor("ASSINATURA1")) != 0;
    QString stok = texto("STOK");
    // Only trailing blanks go, so a padded "2  " equals a running stock of "2", while a leading
    // blank would still make it another stock.
    while (stok.endsWith(u' '))
        stok.chop(1);
    e.stok = stok;
    e.outroEstoque = stok != Estoque;
    e.ajuste = texto("TIPOSAIDA") == u"9";
    // A null DATA gives an invalid date, which leaves both date flags below false: an undated exit
    // is never too old. The time of day is dropped, so comparisons are by whole days.
    const QDate data = nulo("DATA") ? QDate() : valor("DATA").toDateTime().date();
    e.dataMinima = DataMinimaSaida();
    e.diasLimite = DiasLimiteSaida;
    // The minimum date itself is allowed: with a minimum of 10 March, an exit of the 10th passes
    // and one of the 9th does not. An invalid minimum switches the check off.
    e.antesDataMinima = e.dataMinima.isValid() && data.isValid() && data < e.dataMinima;
    // The last day of the limit is still inside it: with a limit of 5 on the 20th the cut-off is
    // the 15th, so an exit of the 15th is open and one of the 14th has passed.
    e.passouLimiteDias = data.isValid() && data < QDate::currentDate().addDays(-DiasLimiteSaida);
    const qint64 atendimento = nulo("CODIGOINT") ? 0 : Convert::toInt64(valor("CODIGOINT"));
    e.atendimento = atendimento > 0;
    e.tratamento = !nulo("TRATAMENTO") && Convert::toInt(valor("TRATAMENTO")) > 0;
    // The plan code is not in the exit header, so it is fetched from CPS1, and only when there is
    // an attendance. A missing or null code becomes 0, which leaves both flags false and makes the
    // kit insert guard treat the attendance as an emergency.
    if (e.atendimento) {
        Query q(transFatura());
        q.setSql(QStringLiteral("SELECT CODIGOPLA FROM CPS1 WHERE CODIGOCPS = :CODIGOCPS"));
        q.setParam(QStringLiteral("CODIGOCPS"), atendimento);
        const QVariant plano = q.singleValue();
        const int codigo = plano.isValid() && !plano.isNull() ? plano.toInt() : 0;
        e.codigoInternamento = codigo == 3 || codigo == 7;
        e.codigoInternamento3 = codigo == 3;
    }
    return e;
}

// Judges the exit from its stored header rather than from the fields on screen. A header read this
// way counts as saved, which Estado then replaces with the screen's own condition.
TCad_Saida::EstadoSaida TCad_Saida::EstadoGuardado(qint64 codsaida, bool trava)
{
    const QVariantMap m = LeCabecalhoGuardado(Saida1.transaction(), ::SaidaGuardada(), codsaida, trava);
    EstadoSaida e = EstadoDe([&m](const char *nome) { return m.value(QString::fromLatin1(nome)); });
    e.cabecalhoGravado = true;
    return e;
}

// Gives the state the event guards judge. A header that has a key and is not being inserted is
// read again from the database; otherwise the fields on screen are all there is to judge.
TCad_Saida::EstadoSaida TCad_Saida::Estado()
{
    Dataset &c = Saida1;
    // Saved means browsing a row: a header still in edit counts as unsaved even though it is
    // stored, so semCabecalho refuses new lines and kits until it is posted.
    const bool gravado = c.state() == Dataset::State::Browse && !c.isEmpty();
    // A stored exit is judged as it is stored now, not as this screen read it: another
    // workstation may have printed, signed or deleted it since.
    const qint64 codsaida = c.active() && !c.isEmpty() && c.state() != Dataset::State::Insert
                                ? Convert::toInt64(c.fieldByName("CODSAIDA").value())
                                : 0;
    if (codsaida > 0) {
        EstadoSaida e = EstadoGuardado(codsaida, false);
        e.cabecalhoGravado = gravado;
        return e;
    }
    EstadoSaida e = EstadoDe([&c](const char *nome) { return c.fieldByName(QLatin1String(nome)).value(); });
    e.cabecalhoGravado = gravado;
    return e;
}

namespace {

using Parte = ParteDocumento;
using Acao = AcaoDocumento;
using Estado = TCad_Saida::EstadoSaida;
using Resposta = std::optional<Recusa>;

// onde is a marker shown in brackets at the end of the message, a different one for each guard
// that uses this text or the next, so a reported message leads back to the rule that raised it.
QString impressa(const Estado &e, const char *onde)
{
    return QStringLiteral("Saída já impressa.\rCodigo da Saida:") + QString::number(e.codsaida) + u'\r'
           + QStringLiteral("Impossível modificar (%1)").arg(QLatin1String(onde));
}

QString impressaOuAssinada(const Estado &e, const char *onde)
{
    return QStringLiteral("Saída já impressa ou assinada.\rCodigo da Saida:") + QString::number(e.codsaida) + u'\r'
           + QStringLiteral("Impossível modificar (%1)").arg(QLatin1String(onde));
}

// Has the signature of a guard, so it is handed to add as it stands. It comes first in both insert
// lists because a line or kit needs a stored exit to belong to.
Resposta semCabecalho(const Estado &e)
{
    if (!e.cabecalhoGravado)
        return Recusa{Kind::Error, QStringLiteral("É necessário salvar a saída antes de incluir itens")};
    return std::nullopt;
}

Resposta assinada(const Estado &e, const QString &texto)
{
    if (e.assinado)
        return Recusa{Kind::Error, texto};
    return std::nullopt;
}

// Builds the refusal lists, one for each pair of document part and action. Within a list the order
// matters, since it settles which message the user gets when several reasons apply.
GuardasDocumento<Estado> montaGuardas()
{
    GuardasDocumento<Estado> g;
    // The header is looser than its lines: it is closed by print and signature together, not by
    // either alone, and a printed exit stays editable within the day limit. ExpandeKit relies on
    // this edit when it notes undispensed items in OBSERVACAO.
    g.de(Parte::Cabecalho, Acao::Editar)
        .add([](const Estado &e) -> Resposta {
            if (e.assinado && e.impresso)
                return Recusa{Kind::Warning, assinadaModificar};
            return std::nullopt;
        })
        .add([](const Estado &e) -> Resposta {
            if (e.outroEstoque && !e.ajuste)
                return Recusa{Kind::Warning, outroEstoque(e)};
            return std::nullopt;
        })
        .add([](const Estado &e) -> Resposta {
            if (e.impresso && e.passouLimiteDias)
                return Recusa{Kind::Warning,
                              QStringLiteral("Saída já impressa/Data Superior ao permitido. Impossível modificar\r"
                                             "No momento esta configurado para ")
                                  + QString::number(e.diasLimite) + QStringLiteral(" dias no cadastro de Empresas,")
                                  + u'\r' + QStringLiteral("paramatros: diaslimetesaida")};
            return std::nullopt;
        });

    g.de(Parte::Linha, Acao::Incluir)
        .add(semCabecalho)
        .add([](const Estado &e) -> Resposta {
            if (e.impresso)
                return Recusa{Kind::Error, impressa(e, "7")};
            return std::nullopt;
        })
        .add([](const Estado &e) { return estoqueDataAjuste(e, Kind::Warning); })
        .add([](const Estado &e) { return assinada(e, assinadaIncluir); });

    // Print or signature alone closes a line, unlike the header, and the day limit plays no part.
    g.de(Parte::Linha, Acao::Editar)
        .add([](const Estado &e) -> Resposta {
            if (e.impresso || e.assinado)
                return Recusa{Kind::Error, impressaOuAssinada(e, "2")};
            return std::nullopt;
        })
        .add([](const Estado &e) { return estoqueDataAjuste(e, Kind::Warning); });

    // The adjustment is tested before the stock here, so the stock test needs no exception for
    // adjustments as it does in estoqueDataAjuste.
    g.de(Parte::Linha, Acao::Excluir)
        .add([](const Estado &e) -> Resposta {
            if (e.impresso || e.assinado)
                return Recusa{Kind::Error, impressaOuAssinada(e, "1")};
            if (e.ajuste)
                return Recusa{Kind::Error, QStringLiteral("Saída Realizada por Ajuste. Impossível modificar!")};
            if (e.outroEstoque)
                return Recusa{Kind::Error, outroEstoque(e)};
            return std::nullopt;
        })
        // An item kept on the exit but never handed over goes whatever its date.
        .add([](const Estado &e) -> Resposta {
            // loteLinha comes from the line being deleted and must be filled in by the caller;
            // left unset, the minimum date applies as usual.
            if (e.antesDataMinima && e.loteLinha.trimmed() != u"Não Dispensar")
                return Recusa{Kind::Error, dataMinima(e)};
            return std::nullopt;
        });

    g.de(Parte::Detalhe, Acao::Incluir)
        .add(semCabecalho)
        .add([](const Estado &e) { return estoqueDataAjuste(e, Kind::Error); })
        .add([](const Estado &e) -> Resposta {
            if (!e.impresso)
                return std::nullopt;
            // Any one of three conditions closes a printed exit to new kits. Within the limit,
            // code 3 or 7 without treatment leaves all three false and the kit is accepted; with
            // treatment, internamento becomes true and it is refused. This is wider than
            // kitAbertoImpresso, which does not admit code 7.
            const bool limite = e.passouLimiteDias;
            const bool emergencia = e.atendimento && !e.codigoInternamento;
            const bool internamento = e.atendimento && e.codigoInternamento && e.tratamento;
            if (limite || emergencia || internamento)
                return Recusa{Kind::Error, impressa(e, "5") + u'\r'
                                               + QStringLiteral("1 - limite de dias para alteação) = ") + verdade(limite)
                                               + u'\r' + QStringLiteral("2 - atendimento de emergência com paciente = ")
                                               + verdade(emergencia) + u'\r'
                                               + QStringLiteral("3 - internameno, com paciente e tratamento")
                                               + verdade(internamento)};
            return std::nullopt;
        })
        .add([](const Estado &e) { return assinada(e, assinadaIncluir); });

    g.de(Parte::Detalhe, Acao::Editar)
        .add([](const Estado &e) -> Resposta {
            if (e.assinado)
                return Recusa{Kind::Error, assinadaModificar};
            return std::nullopt;
        })
        .add([](const Estado &e) { return estoqueDataAjuste(e, Kind::Warning); })
        .add([](const Estado &e) -> Resposta {
            if (e.impresso && !kitAbertoImpresso(e))
                return Recusa{Kind::Error, impressa(e, "6")};
            return std::nullopt;
        });

    g.de(Parte::Detalhe, Acao::Excluir)
        .add([](const Estado &e) -> Resposta {
            if (e.ajuste)
                return Recusa{Kind::Error, ajusteModificar};
            if (e.outroEstoque)
                return Recusa{Kind::Error, outroEstoque(e)};
            if (e.antesDataMinima)
                return Recusa{Kind::Error, dataMinima(e)};
            return std::nullopt;
        })
        .add([](const Estado &e) -> Resposta {
            if (e.impresso && !kitAbertoImpresso(e))
                return Recusa{Kind::Error, impressa(e, "4")};
            return std::nullopt;
        });
    return g;
}

} // namespace

const GuardasDocumento<TCad_Saida::EstadoSaida> &TCad_Saida::Guardas()
{
    // Built once, on the first call, and kept until the program ends, which is why the handlers in
    // instalaGuardas may hold a reference to it.
    static const GuardasDocumento<EstadoSaida> guardas = montaGuardas();
    return guardas;
}

// Ties the lists to the datasets at two moments: when an edit, insert or delete begins, judged
// through Estado, and again when it is written, judged on the stored header passed to julga. Both
// use the same lists, so a rule changed in montaGuardas changes in both places.
void TCad_Saida::instalaGuardas()
{
    const GuardasDocumento<EstadoSaida> &g = Guardas();
    // Deleting the header takes its lines and kits with it (the database cascades), so their
    // guards hold too.
    Saida1.beforeEdit.add(this, [this, &g](Dataset &) { g.exige(Parte::Cabecalho, Acao::Editar, Estado()); });
    Saida1.beforeDelete.add(this, [this](Dataset &) { recusa(RecusaExclusao(Estado())); });
    // And once more where the header is written: an edit begun before another workstation
    // printed or signed the exit saves nothing over it.
    InstalaGuardaDoCabecalho(this, {.cabecalho = Saida1,
                                    .guardado = ::SaidaGuardada(),
                                    .julga = [this](Acao acao, const QVariantMap &cabecalho) {
                                        EstadoSaida e = EstadoDe([&cabecalho](const char *nome) {
                                            return cabecalho.value(QString::fromLatin1(nome));
                                        });
                                        // The header passed in is the stored one, so it counts as
                                        // saved whatever state the screen's dataset is in.
                                        e.cabecalhoGravado = true;
                                        return acao == Acao::Excluir ? RecusaExclusao(e)
                                                                     : Guardas().primeira(Parte::Cabecalho, acao, e);
                                    }});

    Saida2.beforeInsert.add(this, [this, &g](Dataset &) {
        // A new exit is stored before its first line (the database gives its key), so a line
        // begun on a header still being typed saves the header first, with its own checks.
        if (Saida1.state() == Dataset::State::Insert)
            Gravar();
        // Estado is called after Gravar so that it reads the header just stored. If the header
        // were still being inserted, cabecalhoGravado would be false and the line refused.
        g.exige(Parte::Linha, Acao::Incluir, Estado());
        AlterandoItem = false;
    });
    Saida2.beforeEdit.add(this, [this, &g](Dataset &d) {
        g.exige(Parte::Linha, Acao::Editar, Estado());
        // Set only once exige has returned. Edit and delete both mark an existing item and keep
        // its record number, while an insert clears the mark.
        AlterandoItem = true;
        PosicaoItem = d.recNo();
    });
    Saida2.beforeDelete.add(this, [this, &g](Dataset &d) {
        EstadoSaida e = Estado();
        // Estado knows only the header, so the lot is added from the current row for the "Não
        // Dispensar" exception. LimpaKit deletes through this dataset, so each tagged line of a
        // kit is judged here by its own lot.
        e.loteLinha = d.fieldByName("LOTE").asString();
        g.exige(Parte::Linha, Acao::Excluir, e);
        AlterandoItem = true;
        PosicaoItem = d.recNo();
    });

    g.instala(Parte::Detalhe, Saida3, this, [this] { return Estado(); });

    // The same lists once more inside each line's and kit line's unit of work, on the exit as
    // stored and claimed there: a screen that read the exit before another workstation printed,
    // signed or deleted it writes nothing.
    auto julga = [this](Parte parte) {
        // The outer call fixes the part and returns the judge for it. parte is captured by value
        // because the returned function runs long after the outer call has ended.
        return [this, parte](Acao acao, const QVariantMap &cabecalho, Dataset &linha) {
            EstadoSaida e = EstadoDe([&cabecalho](const char *nome) { return cabecalho.value(QString::fromLatin1(nome)); });
            e.cabecalhoGravado = true;
            // Only the delete list for lines reads the lot; the kit lists judge the header alone.
            if (parte == Parte::Linha && acao == Acao::Excluir)
                e.loteLinha = linha.fieldByName("LOTE").asString();
            return Guardas().primeira(parte, acao, e);
        };
    };
    InstalaGuardaDasLinhas(this, {.cabecalho = Saida1,
                                  .linhas = Saida2,
                                  .campoDaLinha = QStringLiteral("CODSAIDA"),
                                  .guardado = ::SaidaGuardada(),
                                  .julga = julga(Parte::Linha),
                                  .aoRecusar = UnidadeDeTrabalho::AoRecusar::Cancela,
                                  .aoComecar = false});
    InstalaGuardaDasLinhas(this, {.cabecalho = Saida1,
                                  .linhas = Saida3,
                                  .campoDaLinha = QStringLiteral("CODSAIDA"),
                                  .guardado = ::SaidaGuardada(),
                                  .julga = julga(Parte::Detalhe),
                                  .oQue = QStringLiteral("Kit"),
                                  .aoComecar = false});
    // The number must be taken before the row goes: LimpaKit runs after the delete and finds the
    // kit's lines by it. A SEQUENCIA of 42 becomes the tag "KIT42", matched against CODIGOBARRA; a
    // null one makes LimpaKit return without touching a line.
    Saida3.beforeDelete.add(this, [this](Dataset &d) { SequenciaKitExcluido = d.fieldByName("SEQUENCIA").value(); });
}
