// What may still change on a return note: a note of another stock or dated before the company's
// minimum return date takes no change; a closed one takes changes only within the days limit
// (and, for its lines, only when its attendance allows); a signed one takes none. Deleting a whole
// note, signing it and unlocking it pass the same guards.

#include "requests/TCad_Devolve.h"

#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/CabecalhoGuardado.h"
#include "documento/UnidadeDeTrabalho.h"

namespace {

using Kind = Prompter::Kind;
using Parte = ParteDocumento;
using Acao = AcaoDocumento;

const QString kAssinada = QStringLiteral("Devolução já foi assinada digitalmente. impossível modificar,\rTecle F12 e Veja "
                                         "quem assinou digitalmente");

// The refusal of a change to a line of a closed note, older than `limite` days or not.
Recusa impressa(const TCad_Devolve::EstadoDev &e, int limite)
{
    if (e.data < QDate::currentDate().addDays(-limite))
        return Recusa(Kind::Error, QStringLiteral("Devolução já impressa. \rData da devolução tem mais de ")
                                       + QString::number(limite) + QStringLiteral(" dias.\rImpossível modificar"));
    return Recusa(Kind::Error, QStringLiteral("Devolução já impressa. Impossível modificar"));
}

// A closed note refuses a line change when it is older than the limit, when its attendance is
// of a plan type below `planoMinimo`, or when it is an internment's with a treatment.
bool linhaTravada(const TCad_Devolve::EstadoDev &e, int limite, int planoMinimo)
{
    if (!e.impresso)
        return false;
    if (e.data < QDate::currentDate().addDays(-limite))
        return true;
    if (e.atendimento > 0 && e.plano < planoMinimo)
        return true;
    return e.atendimento > 0 && e.tratamento > 0 && e.plano > 2;
}

// The header guard stands aside for one write the program makes itself, once the guard has
// already been asked (closing and signing).
struct SemGuardaCabecalho {
    explicit SemGuardaCabecalho(bool &flag) : m_flag(flag) { m_flag = true; }
    ~SemGuardaCabecalho() { m_flag = false; }
    bool &m_flag;
};

} // namespace

int TCad_Devolve::LimiteDias(const QString &parametro)
{
    const QString t = parametro.trimmed();
    if (t > QStringLiteral("0")) {
        bool ok = false;
        const int n = t.toInt(&ok);
        if (ok && n > 0)
            return n;
    }
    return 3;
}

const CabecalhoGuardado &TCad_Devolve::NotaGuardada()
{
    static const CabecalhoGuardado c{
        QStringLiteral("DEV1"),
        QStringLiteral("NUMERO"),
        {QStringLiteral("STOK"), QStringLiteral("DATA"), QStringLiteral("IMPRESSO"), QStringLiteral("ASSINATURA1"),
         QStringLiteral("CODIGOINT"), QStringLiteral("TRATAMENTO")},
        QStringLiteral("Devolução nº %1 foi excluída em outra estação.\rImpossível modificar."),
        QStringLiteral("Devolução em uso em outra estação.\rTente novamente em instantes.")};
    return c;
}

TCad_Devolve::EstadoDev TCad_Devolve::EstadoDe(const std::function<QVariant(const char *)> &valor)
{
    EstadoDev e;
    e.vazio = false;
    e.stok = Convert::toString(valor("STOK"));
    while (e.stok.endsWith(u' '))
        e.stok.chop(1);
    const QVariant data = valor("DATA");
    e.data = !data.isValid() || data.isNull() ? QDate() : data.toDateTime().date();
    e.impresso = Convert::toString(valor("IMPRESSO")).trimmed() == u"S";
    e.assinatura = int(Convert::toInt64(valor("ASSINATURA1")));
    e.atendimento = Convert::toInt64(valor("CODIGOINT"));
    e.tratamento = int(Convert::toInt64(valor("TRATAMENTO")));
    if (e.atendimento > 0)
        e.plano = e.atendimento == AtendimentoCarregado ? Atendimento.plano : LeAtendimento(e.atendimento).plano;
    return e;
}

TCad_Devolve::EstadoDev TCad_Devolve::Estado()
{
    EstadoDev e;
    if (DEV1.active() && !DEV1.isEmpty()) {
        if (DEV1.state() == Dataset::State::Browse) {
            // A stored note is judged as stored now: another workstation may have closed, signed
            // or deleted it since this screen read it.
            const QVariantMap m = LeCabecalhoGuardado(DEV1.transaction(), NotaGuardada(),
                                                      Convert::toInt64(DEV1.fieldByName("NUMERO").value()), false);
            e = EstadoDe([&m](const char *nome) { return m.value(QString::fromLatin1(nome)); });
        } else {
            e = EstadoDe([this](const char *nome) { return DEV1.fieldByName(QLatin1String(nome)).value(); });
        }
        if (DEV2.active() && !DEV2.isEmpty())
            e.produtoLinha = InteiroDoCampo(DEV2.fieldByName("NUMERO"));
    }
    e.cabecalhoEditando = DEV1.isEditing();
    return e;
}

std::optional<Recusa> TCad_Devolve::guardaEstoque(const EstadoDev &e, Prompter::Kind)
{
    if (e.vazio || e.stok == Estoque)
        return std::nullopt;
    return Recusa(Kind::Warning, QStringLiteral("Esta Devolução foi realizada pelo Estoque: ") + e.stok
                                     + QStringLiteral(".\rimpossível realizar operação"));
}

std::optional<Recusa> TCad_Devolve::guardaDataMinima(const EstadoDev &e, Prompter::Kind kind)
{
    const QDate minima = dataMinima();
    if (e.vazio || !minima.isValid() || !e.data.isValid() || e.data >= minima)
        return std::nullopt;
    return Recusa(kind, QStringLiteral("A Data mínima definida no Cadastro de Empresas\rpara Devolução é de ")
                            + minima.toString(QStringLiteral("dd/MM/yyyy"))
                            + QStringLiteral("\rimpossível lançar com data inferior"));
}

std::optional<Recusa> TCad_Devolve::guardaAssinada(const EstadoDev &e)
{
    if (e.assinatura != 0)
        return Recusa(Kind::Error, kAssinada);
    return std::nullopt;
}

std::optional<Recusa> TCad_Devolve::guardaCabecalho(const EstadoDev &e)
{
    if (m_semGuardaCabecalho || e.vazio)
        return std::nullopt;
    if (auto r = guardaEstoque(e, Kind::Warning))
        return r;
    if (auto r = guardaDataMinima(e, Kind::Warning))
        return r;
    const int a = LimiteDias(LeParametroEmpresa(QStringLiteral("diaslimitedevolucao")));
    if (e.impresso && e.data < QDate::currentDate().addDays(-a))
        return Recusa(Kind::Error, QStringLiteral("Devolução já impressa/Data superior ao permitido ")
                                       + QString::number(a) + QStringLiteral(" dias. Impossível modificar"));
    return guardaAssinada(e);
}

void TCad_Devolve::instalaGuardas()
{
    auto cabecalho = [this](const EstadoDev &e) { return guardaCabecalho(e); };
    m_guardas.de(Parte::Cabecalho, Acao::Editar).add(cabecalho);
    m_guardas.de(Parte::Cabecalho, Acao::Excluir).add(cabecalho);

    // A line's guards in the order they are told: the stock, the minimum date (with its box), a
    // closed note (its days limit, and the plan type below which an attendance's note is locked;
    // a limit of 0 reads the company's), then the signature.
    auto linha = [this](Acao acao, Kind kindData, int limiteFixo, int planoMinimo) -> GuardasDocumento<EstadoDev>::Lista & {
        return m_guardas.de(Parte::Linha, acao)
            .add([this](const EstadoDev &e) { return guardaEstoque(e, Kind::Warning); })
            .add([this, kindData](const EstadoDev &e) { return guardaDataMinima(e, kindData); })
            .add([limiteFixo, planoMinimo](const EstadoDev &e) -> std::optional<Recusa> {
                const int a =
                    limiteFixo ? limiteFixo : LimiteDias(LeParametroEmpresa(QStringLiteral("diaslimitedevolucao")));
                if (linhaTravada(e, a, planoMinimo))
                    return impressa(e, a);
                return std::nullopt;
            })
            .add([this](const EstadoDev &e) { return guardaAssinada(e); });
    };
    m_guardas.de(Parte::Linha, Acao::Incluir).add([](const EstadoDev &e) -> std::optional<Recusa> {
        if (e.cabecalhoEditando)
            return Recusa(Kind::Error, QStringLiteral("É necessário salvar a devolução antes de incluir itens"));
        return std::nullopt;
    });
    linha(Acao::Incluir, Kind::Error, 0, 3);
    linha(Acao::Editar, Kind::Warning, 0, 2);
    // Deleting a line of a closed note keeps to three days, whatever the company's limit.
    linha(Acao::Excluir, Kind::Warning, 3, 3).add([this](const EstadoDev &e) -> std::optional<Recusa> {
        if (!recusaNegativo() || e.produtoLinha <= 0)
            return std::nullopt;
        if (m_dados.CalcSaldoIntegro(int(e.produtoLinha), e.data.toString(QStringLiteral("dd/MM/yyyy")),
                                     QDate::currentDate(), QStringLiteral("1")))
            return std::nullopt;
        return Recusa(Kind::Warning, QStringLiteral("Não é possivel a Exclusão do Item de Devolução do Estoque\rpois "
                                                    "o mesmo ira deixar o estoque negativo"));
    });

    // A line already taken off the patient's bill keeps its product and quantity: nothing would
    // put a changed or deleted line's units back on the bill.
    auto estornada = [this](const EstadoDev &) -> std::optional<Recusa> {
        if (!DEV2.active() || DEV2.isEmpty() || DEV2.state() == Dataset::State::Insert)
            return std::nullopt;
        const qint64 sequencia = InteiroDoCampo(DEV2.fieldByName("SEQUENCIA"));
        if (sequencia <= 0 || !LinhaEstornada(sequencia))
            return std::nullopt;
        return Recusa(Kind::Warning, LinhaJaEstornada);
    };
    m_guardas.de(Parte::Linha, Acao::Editar).add(estornada);
    m_guardas.de(Parte::Linha, Acao::Excluir).add(estornada);

    auto estado = [this] { return Estado(); };
    m_guardas.instala(Parte::Cabecalho, DEV1, this, estado);
    // And once more where the header is written: an edit begun before another workstation
    // closed or signed the note saves nothing over it.
    InstalaGuardaDoCabecalho(this, {.cabecalho = DEV1,
                                    .guardado = NotaGuardada(),
                                    .julga = [this](Acao acao, const QVariantMap &cabecalho) {
                                        return m_guardas.primeira(Parte::Cabecalho, acao,
                                                                  EstadoDe([&cabecalho](const char *nome) {
                                                                      return cabecalho.value(QString::fromLatin1(nome));
                                                                  }));
                                    }});
    m_guardas.instala(Parte::Linha, DEV2, this, estado);

    // The same lists inside each line's unit of work, on the note the line names as stored and
    // claimed there.
    InstalaGuardaDasLinhas(this, {.cabecalho = DEV1,
                                  .linhas = DEV2,
                                  .campoDaLinha = QStringLiteral("CODDEV"),
                                  .guardado = NotaGuardada(),
                                  .julga =
                                      [this](Acao acao, const QVariantMap &cabecalho, Dataset &linha) {
                                          EstadoDev e = EstadoDe([&cabecalho](const char *nome) {
                                              return cabecalho.value(QString::fromLatin1(nome));
                                          });
                                          e.produtoLinha = InteiroDoCampo(linha.fieldByName("NUMERO"));
                                          return m_guardas.primeira(Parte::Linha, acao, e);
                                      },
                                  .aoComecar = false});
}

// ---------------------------------------------------------------- deleting a whole note

void TCad_Devolve::Excluir()
{
    if (!DEV1.active() || DEV1.isEmpty() || DEV1.state() == Dataset::State::Insert)
        return;
    if (Prompter::current().message(Kind::Confirmation, QStringLiteral("Deseja apagar o Registro?"),
                                    Prompter::Ok | Prompter::Cancel)
        != Prompter::mrOk)
        return;
    if (DEV2.isEditing())
        DEV2.cancel();
    const qint64 numero = NotaMostrada();
    if (TemLinhaEstornada(numero))
        recusa(Kind::Warning, NotaJaEstornada);
    const EstadoDev e = Estado();

    QList<qint64> produtos;
    {
        Query q(transZelva());
        q.setSql(QStringLiteral("SELECT NUMERO FROM DEV2 WHERE CODDEV = :CODDEV ORDER BY SEQUENCIA"));
        q.setParam(QStringLiteral("CODDEV"), numero);
        for (q.open(); !q.eof(); q.next())
            produtos << q.field(0).asLargeInt();
    }
    if (recusaNegativo()) {
        bool falhou = false;
        for (qint64 produto : produtos)
            if (!m_dados.CalcSaldoIntegro(int(produto), e.data.toString(QStringLiteral("dd/MM/yyyy")),
                                          QDate::currentDate(), QStringLiteral("1")))
                falhou = true;
        if (falhou)
            recusa(Kind::Warning, QStringLiteral("A Exclusão não pode ser realizada por\rimplicar em saldo negativo de um "
                                                 "ou mais\rprodutos, da data da Devolução até a data\ratual"));
    }
    // Every guard is asked before anything goes: a note whose header may not be deleted keeps
    // its lines, and the stock its balances.
    for (qint64 produto : produtos) {
        EstadoDev linha = e;
        linha.produtoLinha = produto;
        m_guardas.exige(Parte::Linha, Acao::Excluir, linha);
    }
    m_guardas.exige(Parte::Cabecalho, Acao::Excluir, e);
    {
        UnidadeDeTrabalho unidade(transZelva());
        // Claimed and judged again as stored: closed, signed or deleted meanwhile, nothing goes;
        // and a closing elsewhere waits for this delete, or this one for it.
        const QVariantMap guardada = LeCabecalhoGuardado(transZelva(), NotaGuardada(), numero, true);
        m_guardas.exige(Parte::Cabecalho, Acao::Excluir,
                        EstadoDe([&guardada](const char *nome) { return guardada.value(QString::fromLatin1(nome)); }));
        if (TemLinhaEstornada(numero))
            recusa(Kind::Warning, NotaJaEstornada);
        Query l(transZelva());
        l.setSql(QStringLiteral("DELETE FROM DEV2 WHERE CODDEV = :CODDEV"));
        l.setParam(QStringLiteral("CODDEV"), numero);
        l.exec();
        Query c(transZelva());
        c.setSql(QStringLiteral("DELETE FROM DEV1 WHERE NUMERO = :NUMERO"));
        c.setParam(QStringLiteral("NUMERO"), numero);
        c.exec();
        unidade.confirma();
    }
    VaiParaUltimo();
}

// ---------------------------------------------------------------- closing, signature, unlock

void TCad_Devolve::Assinar()
{
    if (!DEV1.active() || DEV1.isEmpty() || DEV1.state() == Dataset::State::Insert)
        return;
    if (!DEV2.active() || DEV2.isEmpty())
        recusa(Kind::Error, QStringLiteral("Devolução sem produto. impossível assinatura"));
    recusa(guardaAssinada(Estado()));
    int requisitante = 0;
    if (const qint64 pedido = InteiroDoCampo(DEV1.fieldByName("PEDIDO")); pedido > 0) {
        Query q(transZelva());
        q.setSql(QStringLiteral("SELECT CODIGO FROM SOLDEV1 WHERE NUMERO = :NUMERO"));
        q.setParam(QStringLiteral("NUMERO"), pedido);
        requisitante = q.singleValue().toInt();
    }
    if (!DEV1.isEditing()) {
        DEV1.edit();
        DEV1.cancel();
    }
    if (!AssinaturaPapel)
        return;
    const std::optional<int> assinante = AssinaturaPapel(requisitante);
    if (!assinante)
        return;
    Fechar();
    if (DEV1.isEditing())
        DEV1.post();
    const SemGuardaCabecalho semGuarda(m_semGuardaCabecalho);
    DEV1.edit();
    DEV1.fieldByName("ASSINATURA1").setValue(*assinante);
    DEV1.fieldByName("DATA3").setValue(QDateTime::currentDateTime());
    DEV1.post();
}

void TCad_Devolve::Destravar()
{
    if (!DestravarVisivel || !DEV1.active() || DEV1.isEmpty() || campoCabecalho("IMPRESSO") != u"S")
        return;
    if (!Prompter::current().confirm(QStringLiteral("Deseja destravar Devolução\rCódogio: ")
                                     + QString::number(NotaMostrada())))
        return;
    DEV1.edit();
    DEV1.fieldByName("IMPRESSO").setValue(QStringLiteral("N"));
    DEV1.post();
}
