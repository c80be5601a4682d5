// What may still be changed on an entry: a locked entry refuses every change (unless the
// transfer-cost recalculation lets it through), then the user's right, then an entry of another
// stock, then a receipt date before the company's minimum, and for edits an entry the finance
// system already imported. The instalments, the apportionment and the services follow the
// header's rules without the import check, as they always did.

#include "receiving/TCad_Entrada.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

namespace {

using Kind = Prompter::Kind;
using Parte = ParteDocumento;
using Acao = AcaoDocumento;
using Estado = TCad_Entrada::EstadoEntrada;
using Resposta = std::optional<Recusa>;
using Lista = GuardasDocumento<Estado>::Lista;

Resposta travada(const Estado &e)
{
    if (e.travada)
        return Recusa{Kind::Error, QStringLiteral("Entrada encontra-se travada. Impossível alteração.")};
    return std::nullopt;
}

Resposta semDireito(const Estado &e, Acao acao)
{
    if (e.mestre)
        return std::nullopt;
    switch (acao) {
    case Acao::Incluir:
        if (!e.podeIncluir)
            return Recusa{Kind::Warning, QStringLiteral("O usuário não esta autorizado a Incluir Entrada")};
        break;
    case Acao::Editar:
        if (!e.podeAlterar)
            return Recusa{Kind::Warning, QStringLiteral("Você não esta autorizado a Alterar Entrada")};
        break;
    case Acao::Excluir:
        if (!e.podeExcluir)
            return Recusa{Kind::Warning, QStringLiteral("Você não esta autorizado a Excluir Entrada")};
        break;
    default:
        break;
    }
    return std::nullopt;
}

// A line being changed names the running stock it may not be changed from.
Resposta outroEstoque(const Estado &e, bool nomeiaEstoqueAtual)
{
    if (e.stok == e.estoqueAtual)
        return std::nullopt;
    return Recusa{Kind::Warning, QStringLiteral("Esta Entrada foi realizada pelo Estoque: ") + e.stok
                                     + QStringLiteral(".") + QStringLiteral("\r")
                                     + (nomeiaEstoqueAtual
                                            ? QStringLiteral("impossível realizar operação pelo Estoque: ") + e.estoqueAtual
                                            : QStringLiteral("impossível realizar operação"))};
}

Resposta antesDataMinima(const Estado &e)
{
    if (!e.dataMinima.isValid() || !e.data.isValid() || e.dataMinima <= e.data)
        return std::nullopt;
    return Recusa{Kind::Warning, QStringLiteral("A Data mínima definida no Cadastro de Empresas\rpara entradas é de ")
                                     + e.dataMinima.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r")
                                     + QStringLiteral("impossível lançar com data inferior")};
}

Resposta importada(const Estado &e)
{
    if (e.importadaBloqueada)
        return Recusa{Kind::Error,
                      QStringLiteral("Lançamento já importado pelo sistema financeiro\rnão é mais possivel realizar modificações"),
                      QStringLiteral("Alteração Negada")};
    return std::nullopt;
}

// The lock, the right, the stock and the minimum date, in that order.
Lista &comuns(Lista &l, Acao acao, bool nomeiaEstoqueAtual = false)
{
    return l.add(travada)
        .add([acao](const Estado &e) { return semDireito(e, acao); })
        .add([nomeiaEstoqueAtual](const Estado &e) { return outroEstoque(e, nomeiaEstoqueAtual); })
        .add(antesDataMinima);
}

// Inserting any detail row asks only the lock and the right to include.
void inclusao(GuardasDocumento<Estado> &g)
{
    g.de(Parte::Linha, Acao::Incluir).add(travada).add([](const Estado &e) { return semDireito(e, Acao::Incluir); });
}

GuardasDocumento<Estado> montaGuardas()
{
    GuardasDocumento<Estado> g;
    comuns(g.de(Parte::Cabecalho, Acao::Editar), Acao::Editar).add(importada);
    comuns(g.de(Parte::Cabecalho, Acao::Excluir), Acao::Excluir);
    inclusao(g);
    comuns(g.de(Parte::Linha, Acao::Editar), Acao::Editar, true).add(importada);
    comuns(g.de(Parte::Linha, Acao::Excluir), Acao::Excluir);
    return g;
}

GuardasDocumento<Estado> montaGuardasDetalhes()
{
    GuardasDocumento<Estado> g;
    inclusao(g);
    comuns(g.de(Parte::Linha, Acao::Editar), Acao::Editar);
    comuns(g.de(Parte::Linha, Acao::Excluir), Acao::Excluir);
    return g;
}

} // namespace

const CabecalhoGuardado &TCad_Entrada::EntradaGuardada()
{
    static const CabecalhoGuardado c{QStringLiteral("ENTRA1"),
                                     QStringLiteral("NUMERO"),
                                     {QStringLiteral("TRAVA"), QStringLiteral("STOK"), QStringLiteral("DATA"),
                                      QStringLiteral("IMPORTADA")},
                                     QStringLiteral("Entrada nº %1 foi excluída em outra estação.\rImpossível alteração."),
                                     QStringLiteral("Entrada em uso em outra estação.\rTente novamente em instantes.")};
    return c;
}

TCad_Entrada::EstadoEntrada TCad_Entrada::EstadoDe(const std::function<QVariant(const char *)> &valor, bool mostrada) const
{
    EstadoEntrada e;
    auto texto = [&valor](const char *nome) { return Convert::toString(valor(nome)).trimmed(); };
    e.travada = !DeixaPassarAlteracao && mostrada && texto("TRAVA") == u"S";
    e.mestre = usuarioMestre();
    if (!e.mestre) {
        const auto direitos = DireitosDoPrograma(QString::fromLatin1(Programa));
        e.podeIncluir = direitos.PodeIncluir;
        e.podeAlterar = direitos.PodeAlterar;
        e.podeExcluir = direitos.PodeExcluir;
    }
    e.estoqueAtual = NumEstoque;
    if (mostrada) {
        e.stok = texto("STOK");
        const QVariant data = valor("DATA");
        e.data = data.isValid() && !data.isNull() ? data.toDate() : QDate();
        e.importadaBloqueada = texto("IMPORTADA") == u"S" && parametro(QStringLiteral("BloqueioImpotaZelva")) == u"S";
    }
    e.dataMinima = dataMinimaEmpresa();
    return e;
}

TCad_Entrada::EstadoEntrada TCad_Entrada::EstadoGuardado(qint64 numero, bool trava) const
{
    const QVariantMap m = LeCabecalhoGuardado(Entra1.transaction(), EntradaGuardada(), numero, trava);
    return EstadoDe([&m](const char *nome) { return m.value(QString::fromLatin1(nome)); }, true);
}

TCad_Entrada::EstadoEntrada TCad_Entrada::Estado() const
{
    const bool mostrada = Entra1.active() && !Entra1.isEmpty();
    // A stored entry is judged as stored now: another workstation may have locked or deleted it
    // since this screen read it.
    const qint64 numero = mostrada && Entra1.state() != Dataset::State::Insert
                              ? Convert::toInt64(Entra1.fieldByName("NUMERO").value())
                              : 0;
    if (numero > 0)
        return EstadoGuardado(numero, false);
    return EstadoDe([this](const char *nome) { return Entra1.fieldByName(QLatin1String(nome)).value(); },
                    Entra1.active() && !Entra1.isEmpty());
}

const GuardasDocumento<TCad_Entrada::EstadoEntrada> &TCad_Entrada::Guardas()
{
    static const GuardasDocumento<EstadoEntrada> g = montaGuardas();
    return g;
}

const GuardasDocumento<TCad_Entrada::EstadoEntrada> &TCad_Entrada::GuardasDetalhes()
{
    static const GuardasDocumento<EstadoEntrada> g = montaGuardasDetalhes();
    return g;
}

int TCad_Entrada::instalaGuardas()
{
    Guardas().instala(ParteDocumento::Cabecalho, Entra1, this, [this] { return Estado(); });
    // And once more where the header is written: an edit begun before another workstation
    // locked the entry saves nothing over it.
    InstalaGuardaDoCabecalho(this, {.cabecalho = Entra1,
                                    .guardado = EntradaGuardada(),
                                    .julga = [this](Acao acao, const QVariantMap &cabecalho) {
                                        return Guardas().primeira(
                                            ParteDocumento::Cabecalho, acao,
                                            EstadoDe([&cabecalho](const char *nome) {
                                                return cabecalho.value(QString::fromLatin1(nome));
                                            },
                                                     true));
                                    }});
    return 0;
}

void TCad_Entrada::ChecaTravaEntrada()
{
    recusa(travada(Estado()));
}

void TCad_Entrada::Entra2BeforeInsert()
{
    Guardas().exige(ParteDocumento::Linha, AcaoDocumento::Incluir, Estado());
}

bool TCad_Entrada::travadaGuardada(bool trava)
{
    const QVariantMap m = LeCabecalhoGuardado(Entra1.transaction(), EntradaGuardada(), NumeroAtual(), trava);
    return Convert::toString(m.value(QStringLiteral("TRAVA"))).trimmed() == u"S";
}

void TCad_Entrada::antesDeExcluir()
{
    if (travadaGuardada(false))
        recusa(Prompter::Kind::Warning, QStringLiteral("impossível Excluir Entrada Travada!"));
    if (Entra2.active() && Entra2.isEditing())
        Entra2.cancel();
    // The guards refuse before any line is touched.
    Guardas().exige(ParteDocumento::Cabecalho, AcaoDocumento::Excluir, Estado());

    if (!aceitaNegativo() && ContextoSistema::existe() && ContextoSistema::atual().dados) {
        TDados &dados = *ContextoSistema::atual().dados;
        const QString data = Entra1.fieldByName("DATA").asDate().toString(QStringLiteral("dd/MM/yyyy"));
        Query q(m_trZelva);
        // All the lines go: a product on two lines loses both quantities at once.
        q.setSql(QStringLiteral("SELECT NUMERO, SUM(QUANTIDADE * COALESCE(NULLIF(FATOR, 0), 1)) FROM ENTRA2 "
                                "WHERE ENTRADA = :E GROUP BY NUMERO ORDER BY MIN(SEQUENCIA)"));
        q.setParam(QStringLiteral("E"), NumeroAtual());
        bool falhou = false;
        for (q.open(); !q.eof(); q.next())
            if (!dados.DCalcSaldoIntegro(q.value(0).toInt(), data, QDate::currentDate(), QStringLiteral("1"),
                                         Convert::toDecimal(q.value(1)), NumeroAtual()))
                falhou = true;
        if (falhou)
            recusa(Prompter::Kind::Warning,
                   QStringLiteral("A exclusão da entrada não pode ser realizada por\rimplicar em saldo negativo de um "
                                  "ou mais produtos,\rda data da entrada até a data atual"));
    }
}

void TCad_Entrada::apaga()
{
    if (!Entra2.active())
        Entra2.open();
    // The lines, the audit stamp and the header go together or not at all: a failure half way
    // leaves the entry whole instead of a header without some of its lines.
    UnidadeDeTrabalho unidade(m_trZelva);
    // Claimed and judged again as stored: locked or deleted meanwhile, nothing goes.
    if (travadaGuardada(true))
        recusa(Prompter::Kind::Warning, QStringLiteral("impossível Excluir Entrada Travada!"));
    Entra2.first();
    while (!Entra2.isEmpty())
        Entra2.remove();
    // The last-change audit is stamped before the header goes.
    Entra1.edit();
    Entra1.post();
    Entra1.remove();
    unidade.confirma();
}
