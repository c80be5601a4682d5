// The adjustment header: its dataset, what a new adjustment gets, the date rules, the save that
// finds the adjustment again by the key the insert returned, delete, and the lock that a
// concluded adjustment puts on its header, items and lot lines.

#include "inventory/TCad_Ajuste.h"

#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Mensagem.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/CabecalhoGuardado.h"
#include "documento/FuncoesDocumento.h"
#include "documento/UnidadeDeTrabalho.h"

#include <cstdlib>

namespace {

using Kind = Prompter::Kind;
using Parte = ParteDocumento;
using Acao = AcaoDocumento;

// Shared by the header guards, the line guards and the check inside Excluir(), so a concluded
// adjustment gives the same refusal wherever it is met.
const QString kConcluido = QStringLiteral("Ajuste não pode ser alterado. Após a sua conclusão");

} // namespace

// Built on the first call and then shared by reference. It gives the guards and Excluir() the
// table, its key, CONCLUIDO as the extra column to read, and the two refusal texts, where %1 takes
// the adjustment's number. A guard that needs another stored column must have it added to this
// list.
const CabecalhoGuardado &AjusteGuardado()
{
    static const CabecalhoGuardado c{QStringLiteral("AJUSTE"), QStringLiteral("NUMERO"), {QStringLiteral("CONCLUIDO")},
                                     QStringLiteral("Ajuste nº %1 foi excluído em outra estação.\rImpossível alterar."),
                                     QStringLiteral("Ajuste em uso em outra estação.\rTente novamente em instantes.")};
    return c;
}

// Itens is built with Ajuste, so Ajuste has to stay declared before Itens in the class: members
// are constructed in declaration order, whatever order is written here.
TCad_Ajuste::TCad_Ajuste(TDados &dados, QObject *parent)
    : Documento(Ajuste, {}, {QStringLiteral("AJUSTE"), QStringLiteral("NUMERO"), QStringLiteral("GEN_AJUSTE")}, parent),
      SessaoDocumento(dados), Ajuste(dados.sgbd().TransZelva(), this), Itens(dados, Ajuste, this),
      ProdutosFiltro(dados.sgbd().TransZelva(), this)
{
    defineLinhas({&Itens.AjusteItem, &Itens.AjusteLote});
    // Cancels the lot or item being edited, else the header; a new adjustment cancelled shows
    // the last one. Items go under a saved header.
    politica.cancela = Politica::Cancela::MaisInterno;
    politica.ordemCancela = {&Itens.AjusteLote, &Itens.AjusteItem};
    politica.destino = Politica::Destino::UltimoSeNovo;
    politica.gravaCabecalhoNasLinhas = true;
    Ajuste.setObjectName(QStringLiteral("Ajuste"));
    Ajuste.setSelectSql(QStringLiteral("SELECT * FROM AJUSTE\n"
                                       "WHERE NUMERO = :NUMERO_ABERTO"));
    Ajuste.setTable(QStringLiteral("AJUSTE"), QStringLiteral("NUMERO"));
    // Key 0 until abre() sets the adjustment to show, the same value that AjusteMostrado() uses
    // for none.
    Ajuste.setParam(QStringLiteral("NUMERO_ABERTO"), 0);
    ProdutosFiltro.setObjectName(QStringLiteral("ProdutosFiltro"));
    ProdutosFiltro.setReadOnly(true);
    Estoque = m_ctx.EstoqueAtual.toInt();
    // Itens keeps its own copy of the stock number. Code that changes Estoque later has to set
    // both.
    Itens.Estoque = Estoque;
    // EntraNasLinhas() runs first because it may still bring the header to a saved state. If no
    // adjustment number is shown after it, the item would have no header to belong to, and the
    // exception stops the inclusion without a further message.
    Itens.AntesDeIncluir = [this] {
        EntraNasLinhas();
        if (AjusteMostrado() == 0)
            throw SilentAbort();
    };
    instalaCabecalho();
    instalaGuardas();
}

TCad_Ajuste::~TCad_Ajuste() = default;

// Reads the settings of the stock in Estoque and hands the ones the items need to Itens. A stock
// with no row leaves the texts empty and the cost centre 0, which Incluir() treats as a stock
// without a cost centre. Cria() and Ativa() both call it, so settings changed elsewhere are picked
// up on activation.
void TCad_Ajuste::leEstoque()
{
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT A_NOME, CCUSTO, RASTROMANUAL, CASADECIMAL FROM ESTOQUE WHERE ESTOQUE = :ESTOQUE"));
    q.setParam(QStringLiteral("ESTOQUE"), Estoque);
    q.open();
    NomeEstoque = q.eof() ? QString() : q.field(0).asString().trimmed();
    CCustoDoEstoque = q.eof() || q.field(1).isNull() ? 0 : q.field(1).asLargeInt();
    RastroManual = q.eof() ? QString() : q.field(2).asString().trimmed();
    CasaDecimal = q.eof() ? QString() : q.field(3).asString().trimmed();
    Itens.RastroManual = RastroManual;
    Itens.CasaDecimal = CasaDecimal;
    // The format depends on CasaDecimal, so it is set again after each read of the stock.
    Itens.AjusteItem.addField(QStringLiteral("AJUSTENECESSARIO"))
        .setDisplayFormat(ItensAjuste::FormatoAjusteNecessario(CasaDecimal));
}

// ---------------------------------------------------------------- the header's rules

void TCad_Ajuste::instalaCabecalho()
{
    for (const char *campo : {"CCUSTO", "DATA", "USER1"})
        Ajuste.addField(QLatin1String(campo)).setRequired(true);
    Ajuste.addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Ajuste.addField(QStringLiteral("HORA")).setDisplayFormat(QStringLiteral("hh:nn"));

    Ajuste.onNewRecord.add(this, [this](Dataset &d) {
        // Only a forecast for the screen, the last generated number plus one. It is worked out
        // again in beforePost, and the row is found afterwards by the number the insert returned.
        d.fieldByName("NUMERO").setValue(NumeroEsperado());
        const QDateTime t = AgoraAoSegundo();
        // DATA keeps the day at midnight; the time of day goes to HORA separately.
        d.fieldByName("DATA").setValue(QDateTime(t.date(), QTime(0, 0)));
        d.fieldByName("HORA").setValue(HoraDoDia(t.time()));
        d.fieldByName("IMPRESSO").setValue(QStringLiteral("N"));
        d.fieldByName("CONCLUIDO").setValue(QStringLiteral("N"));
        d.fieldByName("USER1").setValue(usuario());
        d.fieldByName("DATA1").setValue(t);
        d.fieldByName("STOK").setValue(Estoque);
        bool ok = false;
        // A text in user.ini that is not a whole number falls back to 1: "3" gives 3, "abc" gives
        // 1.
        const int estoque = iniMain(true, "estoque", QStringLiteral("1")).toInt(&ok);
        d.fieldByName("ESTOQUE").setValue(ok ? estoque : 1);
    });
    Ajuste.afterEdit.add(this, [this](Dataset &d) {
        d.fieldByName("USER2").setValue(usuario());
        d.fieldByName("DATA2").setValue(AgoraAoSegundo());
        // The key is remembered so that afterPost can tell an edit from a new adjustment, where
        // this field stays 0.
        m_numeroEditado = d.fieldByName("NUMERO").asLargeInt();
    });
    // Runs when DATA gets a value, including the one set for a new record above, so the date rules
    // also apply to the default date.
    Ajuste.addField(QStringLiteral("DATA")).onValidate.add(this, [this](Field &f) { validaData(f); });
    Ajuste.beforePost.add(this, [this](Dataset &d) {
        // Other adjustments may have been generated while this one was being typed, so the
        // expected number is refreshed just before an insert. An edit keeps its number.
        if (d.state() == Dataset::State::Insert)
            d.fieldByName("NUMERO").setValue(NumeroEsperado());
        // Set on edits as well as inserts, so HORA holds the time of the last save while DATA
        // stays as entered.
        d.fieldByName("HORA").setValue(HoraDoDia(QTime::currentTime()));
    });
    // A new adjustment is shown again by the key its insert returned: the number expected
    // while typing, or the date, time and cost centre, may be another workstation's by now.
    Ajuste.setCommitAfterPost(true);
    Ajuste.afterPost.add(this, [this](Dataset &d) {
        const bool novo = m_numeroEditado == 0;
        const qint64 numero = novo ? d.postedValue(QStringLiteral("NUMERO")).toLongLong() : m_numeroEditado;
        // Cleared before the reload, so the next insert is not taken for an edit. If the saved
        // number cannot be shown, the screen falls back to the last adjustment.
        m_numeroEditado = 0;
        if (!MostraAjuste(numero))
            VaiParaUltimo();
    });
    // Without this reset, editing 120, cancelling and then inserting 131 would make afterPost show
    // 120 again instead of 131.
    Ajuste.afterCancel.add(this, [this](Dataset &) { m_numeroEditado = 0; });
}

// Applies two refusals and then a mere warning: the fixed floor of 1 January 2001, the company's
// minimum date, and a distance of more than five days from today.
void TCad_Ajuste::validaData(Field &f)
{
    // A blank date passes here; the required mark set in instalaCabecalho() deals with it.
    if (f.isNull())
        return;
    const QDate data = f.asDateTime().date();
    if (data < QDate(2001, 1, 1))
        recusa(Kind::Warning, QStringLiteral("Data Invalida"));
    // The company's minimum date is read now: another workstation may have moved it since the
    // program started.
    Dataset &empresa = m_dados.Empresas();
    if (!empresa.active())
        empresa.open();
    // With no company record there is no minimum to compare, and only the other two rules apply.
    if (!empresa.isEmpty()) {
        Query q(transFatura());
        q.setSql(QStringLiteral("SELECT DATASTOKENTRADA FROM EMPRESAS WHERE CODIGO = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), empresa.fieldByName("CODIGO").value());
        const QVariant minima = q.singleValue();
        if (minima.isValid() && !minima.isNull()) {
            // The minimum may arrive as a date with time or as a plain date, so both readings are
            // tried. A value that neither can read sets no limit.
            const QDate dm = minima.toDateTime().isValid() ? minima.toDateTime().date() : minima.toDate();
            if (dm.isValid() && data < dm)
                recusa(Kind::Warning, QStringLiteral("A Data mínima definida no Cadastro de Empresas\rpara entradas é de ")
                                          + dm.toString(QStringLiteral("dd/MM/yyyy"))
                                          + QStringLiteral("\rImpossível lançar com data inferior"));
        }
    }
    // Counts in both directions and does not block. With today at 10 March, 5 and 15 March pass
    // silently, while 4 and 16 March bring the warning.
    if (std::abs(data.daysTo(QDate::currentDate())) > 5)
        Mensagem(QStringLiteral("Atenção! Observe da Data digitada.\rData c/ diferença significante em\rrelação a data atual"),
                 2);
}

// ---------------------------------------------------------------- the lock

TCad_Ajuste::EstadoAjuste TCad_Ajuste::Estado() const
{
    // The default state has number 0 and is not concluded, which is what the guards judge when no
    // adjustment is open.
    EstadoAjuste e;
    if (!Ajuste.active() || Ajuste.isEmpty())
        return e;
    e.numero = Ajuste.fieldByName("NUMERO").asLargeInt();
    e.stok = int(Ajuste.fieldByName("STOK").asLargeInt());
    // What the database holds decides: processing on another workstation concludes it there.
    if (Ajuste.state() != Dataset::State::Insert && e.numero > 0) {
        Query q(transZelva());
        q.setSql(QStringLiteral("SELECT CONCLUIDO FROM AJUSTE WHERE NUMERO = :NUMERO"));
        q.setParam(QStringLiteral("NUMERO"), e.numero);
        // A CONCLUIDO that is null or anything other than "S" counts as open. Blanks around the
        // value are trimmed before the comparison.
        e.concluido = q.singleValue().toString().trimmed() == u"S";
    }
    return e;
}

void TCad_Ajuste::instalaGuardas()
{
    auto concluido = [](const EstadoAjuste &e) -> std::optional<Recusa> {
        if (e.concluido)
            return Recusa(Kind::Warning, kConcluido);
        return std::nullopt;
    };
    // Header inclusion gets no such rule: a new adjustment may be started while a concluded one is
    // on the screen.
    m_guardas.de(Parte::Cabecalho, Acao::Editar).add(concluido);
    m_guardas.de(Parte::Cabecalho, Acao::Excluir).add(concluido);
    for (Parte p : {Parte::Linha, Parte::Detalhe})
        for (Acao a : {Acao::Incluir, Acao::Editar, Acao::Excluir})
            m_guardas.de(p, a).add(concluido);
    // Passed as a function, not as a value, so that the state can be read afresh for each
    // judgement instead of being frozen at construction.
    auto estado = [this] { return Estado(); };
    m_guardas.instala(Parte::Cabecalho, Ajuste, this, estado);
    // And once more where the header is written: an edit begun before another workstation
    // concluded the adjustment saves nothing over it.
    InstalaGuardaDoCabecalho(this, {.cabecalho = Ajuste,
                                    .guardado = AjusteGuardado(),
                                    .julga = [this](Acao acao, const QVariantMap &cabecalho) {
                                        // Filled from the stored header, with stok left at 0. The
                                        // present rule looks only at concluido; a header guard
                                        // that depended on stok would see 0 here.
                                        EstadoAjuste e;
                                        e.numero = Convert::toInt64(cabecalho.value(QStringLiteral("NUMERO")));
                                        e.concluido = Convert::toString(cabecalho.value(QStringLiteral("CONCLUIDO")))
                                                          .trimmed()
                                                      == u"S";
                                        return m_guardas.primeira(Parte::Cabecalho, acao, e);
                                    }});
    m_guardas.instala(Parte::Linha, Itens.AjusteItem, this, estado);
    m_guardas.instala(Parte::Detalhe, Itens.AjusteLote, this, estado);
    // A counter's count reaches the database as he saves it; the header is read, claimed and
    // checked again there, inside the save's unit of work (processed or deleted meanwhile on
    // another workstation, the count is refused), and so is the count itself (changed since).
    const CabecalhoGuardado &guardado = AjusteGuardado();
    // The same rule as the guard above, but judged on the header values read from the database,
    // and without regard to the action or the line.
    auto julga = [](AcaoDocumento, const QVariantMap &cabecalho, Dataset &) -> std::optional<Recusa> {
        if (Convert::toString(cabecalho.value(QStringLiteral("CONCLUIDO"))).trimmed() == u"S")
            return Recusa(Kind::Warning, kConcluido);
        return std::nullopt;
    };
    InstalaGuardaDasLinhas(this, {.cabecalho = Ajuste,
                                  .linhas = Itens.AjusteItem,
                                  .campoDaLinha = QStringLiteral("NUMERO"),
                                  .guardado = guardado,
                                  .julga = julga,
                                  .oQue = QStringLiteral("Contagem"),
                                  .aoComecar = false,
                                  .colunasConferidas = [this](const Dataset &) { return Itens.ColunasGravadas(); }});
    InstalaGuardaDasLinhas(this, {.cabecalho = Ajuste,
                                  .linhas = Itens.AjusteLote,
                                  .campoDaLinha = {},
                                  .guardado = guardado,
                                  .julga = julga,
                                  .oQue = QStringLiteral("Lote"),
                                  .aoComecar = false});
}

// ---------------------------------------------------------------- toolbar

void TCad_Ajuste::Cria()
{
    // Order matters from here on: the stock settings come first, the toolbar must exist before
    // Ativa() can give it its rights, and the last adjustment is opened only when all of that is
    // ready.
    leEstoque();
    Gerente = LeParametroUsuario(QStringLiteral("GerenciarAjuste"), QStringLiteral("main")).trimmed() == u"S";
    // Printing goes with the right to include adjustments.
    Acoes = criaAcoes(Programa, true);
    Acoes->textos.editando = QStringLiteral("Editando...");
    Acoes->auditoria = [this] { Auditoria(); };

    // The two lists are parallel: entry i of one belongs to entry i of the other, so they are
    // cleared and filled together. A class 12 named X becomes "12 - X" and starts ticked.
    // CodigosDasClasses() later reads the code back from that text, so the code has to stay in
    // front.
    ClassesFiltro.clear();
    ClassesMarcadas.clear();
    Query q(transZelva());
    q.setSql(QStringLiteral("select classe, nome from classes where ativo='S' or ativo is null order by nome"));
    for (q.open(); !q.eof(); q.next()) {
        ClassesFiltro << q.field(0).asString().trimmed() + QStringLiteral(" - ") + q.field(1).asString().trimmed();
        ClassesMarcadas << true;
    }
    Ativa();
    VaiParaUltimo();
}

void TCad_Ajuste::Ativa()
{
    // Rights are read again at each activation, once Cria() has made the toolbar. Printing copies
    // the right to include, as in Cria(), and must be set before setDireitos().
    if (Acoes) {
        AcoesCadastro::Direitos direitos = DireitosDoPrograma(Programa);
        direitos.PodeImprimir = direitos.PodeIncluir;
        Acoes->setDireitos(direitos);
    }
    DicaInclusaoAutomatica =
        LeParametroEmpresa(QStringLiteral("incluriTdoItensAjuste")).trimmed() == u"S"
            ? QStringLiteral("Inclui todos os itens deste estoque que possuem saldo > 0 (exclui os igual a zero)")
            : QStringLiteral("Inclui todos os itens do estoque atual que ja tiveram movimentação e possuem saldo > 0");
    leEstoque();
}

// Processing asks for all three rights, to include, alter and delete, and stays disabled until the
// toolbar exists.
bool TCad_Ajuste::ProcessarHabilitado() const
{
    if (!Acoes)
        return false;
    const AcoesCadastro::Direitos d = Acoes->direitos();
    return d.PodeIncluir && d.PodeAlterar && d.PodeExcluir;
}

void TCad_Ajuste::abre(qint64 numero)
{
    // Closed before the parameter changes, so the next open reads the new key. The items come last
    // because their number and the user's counter rank are taken from the header row just opened.
    Ajuste.close();
    Ajuste.setParam(QStringLiteral("NUMERO_ABERTO"), numero);
    Ajuste.open();
    Itens.Abre(AjusteMostrado(), OrdemDoUsuario());
}

void TCad_Ajuste::Incluir()
{
    if (editando())
        return;
    Documento::Incluir();
    // Number 0 and rank 0 empty the item list, so the previous adjustment's items do not stay
    // under the new header.
    Itens.Abre(0, 0);
    CCustoHabilitado = CCustoDoEstoque <= 0;
    // A stock without a cost centre leaves CCUSTO blank for the user to choose, and it is required
    // for the save. With cost centre 7, the field gets 7, the drop-down stays locked, and the
    // immediate save below becomes possible.
    if (CCustoHabilitado)
        Prompter::current().warning(QStringLiteral("O estoque deve possuir um centro de custos vinculado, favor "
                                                   "retificar no cadastro de estoques."));
    else
        Ajuste.fieldByName("CCUSTO").setValue(CCustoDoEstoque);
    // A workstation with a cost centre of its own in user.ini goes straight to the items, and
    // the items need the header saved.
    if (!CCustoHabilitado && !iniMain(true, "ccusto").isEmpty())
        Gravar();
}

void TCad_Ajuste::Alterar()
{
    Documento::Alterar();
    // The base call may leave the header out of edit state, so the drop-down is released only if
    // editing really began.
    if (Ajuste.state() == Dataset::State::Edit)
        CCustoHabilitado = CCustoDoEstoque <= 0;
}

void TCad_Ajuste::Gravar()
{
    if (!editando())
        return;
    Documento::Gravar();
    // Reached only when the save did not throw. After a refused save the drop-down keeps its
    // state, so the cost centre can still be corrected.
    CCustoHabilitado = false;
}

void TCad_Ajuste::depoisDeCancelarCabecalho(bool novo)
{
    CCustoHabilitado = false;
    // A cancelled edit stays on the same adjustment, so its items are read again here. A cancelled
    // new one leaves the screen for the last adjustment, according to the policy set in the
    // constructor.
    if (!novo)
        Itens.Abre(AjusteMostrado(), OrdemDoUsuario());
}

// Judges the lock twice: before the question, to spare the user a pointless confirmation, and
// again inside the unit of work, since the adjustment may be concluded while the question is open.
void TCad_Ajuste::Excluir()
{
    if (AjusteMostrado() == 0)
        return;
    recusa(m_guardas.primeira(Parte::Cabecalho, Acao::Excluir, Estado()));
    if (Prompter::current().message(Kind::Confirmation, QStringLiteral("Deseja apagar o Registro?"),
                                    Prompter::Ok | Prompter::Cancel)
        != Prompter::mrOk)
        return;
    // Kept in a local before the items are closed, because the claim and the delete below both
    // depend on this key.
    const qint64 numero = AjusteMostrado();
    Itens.Fecha();
    {
        // Claimed and judged as stored: processed, deleted or being processed on another
        // workstation since the screen read it, nothing goes.
        UnidadeDeTrabalho unidade(transZelva());
        const QVariantMap guardado = LeCabecalhoGuardado(transZelva(), AjusteGuardado(), numero, true);
        // Must come after the header is claimed and before the delete, so that the value judged is
        // the stored one.
        if (Convert::toString(guardado.value(QStringLiteral("CONCLUIDO"))).trimmed() == u"S")
            recusa(Kind::Warning, kConcluido);
        Query q(transZelva());
        q.setSql(QStringLiteral("DELETE FROM AJUSTE WHERE NUMERO = :NUMERO"));
        q.setParam(QStringLiteral("NUMERO"), numero);
        q.exec();
        // The last step of the block: a refusal or a failing delete leaves before it, and the
        // deletion is then not confirmed.
        unidade.confirma();
    }
    VaiParaUltimo();
}

void TCad_Ajuste::DefineContador(int ordem, qint64 codigo)
{
    // An order outside 1 to 3, or a header not being edited, is ignored without a message. The
    // range also keeps the field name below within CONT01 to CONT03.
    if (ordem < 1 || ordem > 3 || !Ajuste.isEditing())
        return;
    // Order 2 with code 15 writes 15 to CONT02; code 0 or a negative one writes null, which clears
    // the counter.
    Ajuste.fieldByName(QStringLiteral("CONT0%1").arg(ordem)).setValue(codigo > 0 ? QVariant(codigo) : QVariant());
}

// ---------------------------------------------------------------- counters

int TCad_Ajuste::OrdemDoUsuario() const
{
    // With no adjustment open there are no counters to compare, and the user has rank 0.
    if (!Ajuste.active() || Ajuste.isEmpty())
        return 0;
    auto cont = [this](const char *c) { return (Ajuste.fieldByName(QLatin1String(c))).asLargeInt(); };
    return ContagemAjuste::Ordem(usuario(), cont("CONT01"), cont("CONT02"), cont("CONT03"));
}

ContagemAjuste::Colunas TCad_Ajuste::Colunas() const
{
    // The ticks for the second and third counts have effect only for a manager, so a tick left set
    // shows nothing extra to another user.
    return ContagemAjuste::ColunasVisiveis(OrdemDoUsuario(), Gerente && Marca2, Gerente && Marca3);
}

// Delegates to the main constructor. The pointer is dereferenced at once, so the running context
// must already have its data module when the screen is created.
TCad_Ajuste::TCad_Ajuste(QObject *parent) : TCad_Ajuste(*ContextoSistema::atual().dados, parent)
{
}
