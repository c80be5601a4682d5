// The quotation's datasets, the settings and installation options of the screen, the header's
// defaults and rules, and the toolbar steps over the header.

#include "purchasing/TCad_Pedido.h"

#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/DbError.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "purchasing/TListagemAutorizaMediaItem.h"
#include "purchasing/TRelEspelhoAutoriza.h"
#include "purchasing/TRelOrcamento.h"
#include "purchasing/TRelSolicitaCompra.h"
#include "purchasing/TRel_RequerimentoCompraServico.h"

namespace {

using Kind = Prompter::Kind;

} // namespace

// The bases run first and take Pedido, Servicos and PedidoItem while these members are still
// unconstructed, so Documento's constructor can keep hold of them but must not use them. Every
// dataset listed here works on the TransZelva transaction.
TCad_Pedido::TCad_Pedido(TDados &dados, QObject *parent)
    : Documento(Pedido, {&Servicos, &PedidoItem}, {QStringLiteral("PEDIDO"), QStringLiteral("NUMERO"), QStringLiteral("GEN_PEDIDO")},
                parent),
      SessaoDocumento(dados), Pedido(dados.sgbd().TransZelva(), this), PedidoItem(dados.sgbd().TransZelva(), this),
      Servicos(dados.sgbd().TransZelva(), this), PC1(dados.sgbd().TransZelva(), this),
      PC2(dados.sgbd().TransZelva(), this), PC3(dados.sgbd().TransZelva(), this),
      PC4(dados.sgbd().TransZelva(), this), PC_SERVICOS(dados.sgbd().TransZelva(), this),
      CADASTRO(dados.sgbd().TransZelva(), this), Vinculo(dados.sgbd().TransZelva(), this)
{
    // Cancels the service or line being edited, else the header; entering the grids saves a
    // header being written first.
    politica.cancela = Politica::Cancela::MaisInterno;
    politica.destino = Politica::Destino::Fica;
    politica.gravaCabecalhoNasLinhas = true;
    perguntaExclusao = QStringLiteral("Deseja apagar Toda o Processo de Compras?");
    Pedido.setObjectName(QStringLiteral("Pedido"));
    Pedido.setSelectSql(QStringLiteral("SELECT * FROM PEDIDO WHERE NUMERO = :NUMERO_ABERTO"));
    Pedido.setTable(QStringLiteral("PEDIDO"), QStringLiteral("NUMERO"));
    // Number 0 is only a starting value; abre() sets this parameter to the requested quotation
    // before it opens the dataset.
    Pedido.setParam(QStringLiteral("NUMERO_ABERTO"), 0);

    instalaCabecalho();
    instalaItens();
    instalaGuardas();
    instalaServicos();
    instalaCompras();
    instalaCotacoes();
    LeConfiguracao();
}

TCad_Pedido::~TCad_Pedido() = default;

// Reads the user's ini file or the general one, depending on doUsuario. When that file is absent
// the default comes back exactly as passed; otherwise the text found is trimmed.
QString TCad_Pedido::ini(bool doUsuario, const char *secao, const char *chave, const QString &padrao) const
{
    const IniFile *f = doUsuario ? m_ctx.IniUsuario() : m_ctx.IniConfig();
    if (!f)
        return padrao;
    return f->readString(QLatin1String(secao), QLatin1String(chave), padrao).trimmed();
}

// Kept apart from LeConfiguracao() because Ativa() calls it too, so a change to these user
// parameters takes effect when the screen is activated again.
void TCad_Pedido::leQuantidadesPorUsuario()
{
    auto porUsuario = [](const char *nome, const char *secao) {
        // Only a capital S, once trimmed, turns an option on; an empty value, "s" or "N" leaves it
        // off.
        return LeParametroUsuario(QLatin1String(nome), QLatin1String(secao)).trimmed() == u"S";
    };
    ModQuantSolicitada = porUsuario("ModQuantSolicitada", "S");
    ModQuantQtdePedido = porUsuario("ModQuantQtdePedido", "N");
    ModQuantAutorizada = porUsuario("ModQuantAutorizada", "N");
}

// Gathers the settings from company parameters, user parameters and the ini files, then works out
// the options that depend on which company is running the program. The constructor calls it after
// the install steps.
void TCad_Pedido::LeConfiguracao()
{
    auto empresa = [](const char *nome) { return LeParametroEmpresa(QLatin1String(nome)).trimmed(); };
    wOrcamentoAnual = empresa("OrcamentoAnual") == u"S";
    PadraoSede = empresa("PadraoMatMedSede") == u"S";
    EndCotacao = empresa("enderecocotacaoweb");
    PastaBioNexoGeral = empresa("CaminhoXMLSintese");
    CampoExtraBioNexo = empresa("CampoExtraBioNexo");
    PastaBioNexoUsuario = LeParametroUsuario(QStringLiteral("CaminhoXMLBioNexo"), QStringLiteral("main")).trimmed();
    leQuantidadesPorUsuario();
    DeptoVisivel = ini(false, "autoriza", "depto").toUpper() == u"SIM";
    ConsultaPorCCusto = ini(false, "main", "tipof1estoque").toUpper() == u"CCUSTO";

    // Stays empty when the company dataset is closed, has no row, or has no CNPJ value. The three
    // options tested against it below are then off.
    QString cnpj;
    Dataset &emp = m_dados.Empresas();
    if (emp.active() && !emp.isEmpty())
        if (const Field *f = emp.findField("CNPJ"); f && !f->isNull())
            cnpj = SoDigitos(f->asString());
    const QString perfil = m_dados.wPerfilEmpresa.toUpper();
    // The CNPJ was reduced to digits above, so the entries in InstalacaoOpcoes must be written
    // without punctuation to match.
    ControlesRequisicao = !cnpj.isEmpty() && InstalacaoOpcoes.cnpjRequisicao.contains(cnpj);
    ColunaQtdeCotada = !cnpj.isEmpty() && InstalacaoOpcoes.cnpjQtdeCotada.contains(cnpj);
    SolicitadoParaPedido = !cnpj.isEmpty() && InstalacaoOpcoes.cnpjSolicitadoParaPedido.contains(cnpj);
    Depto1NasLinhas = !perfil.isEmpty() && perfil == InstalacaoOpcoes.perfilDepto1.toUpper();
    // These four follow flags worked out just above, so they must stay after them.
    // ColunaQtdeCotada alone also drives TravaCotacaoSemAtivo and PortalLoginPorEmail: adding a
    // CNPJ to cnpjQtdeCotada switches all three.
    TravaCotacaoSemAtivo = ColunaQtdeCotada;
    DataSegundaAssinatura = SolicitadoParaPedido;
    PortalLoginPorEmail = ColunaQtdeCotada;
    FerramentasBionexoOcultas = Depto1NasLinhas;
}

// The leading digit is the code kept in SITUACAO: a new quotation gets 2 ("2 Aberta") and a closed
// one 8 ("8 Concluída"). Keep texts and codes in step.
const QStringList &TCad_Pedido::Situacoes()
{
    static const QStringList s{QStringLiteral("1 Cancelada"), QStringLiteral("2 Aberta"),
                               QStringLiteral("3 Pendente"), QStringLiteral("4 Liberada"),
                               QStringLiteral("5 Em Andamento"), QStringLiteral("6 Cotada"),
                               QStringLiteral("7 Autorizada"), QStringLiteral("8 Concluída")};
    return s;
}

// EscolhePrioridade() stores just the first character of the chosen text, so each entry must begin
// with a one-digit code; a code of 10 would be stored as 1.
const QStringList &TCad_Pedido::Prioridades()
{
    static const QStringList p{QStringLiteral("0 - Baixa"), QStringLiteral("1 - Normal"), QStringLiteral("2 - Alta"),
                               QStringLiteral("3 - Urgente")};
    return p;
}

// Quotation 57 gives "CONTACAO57". The spelling is part of the key, so correcting it would stop it
// matching anything already filed under the present text.
QString TCad_Pedido::TipoDocumentos() const
{
    return QStringLiteral("CONTACAO") + QString::number(CotacaoMostrada());
}

// The timer stops first so that it cannot fire on closed datasets, and the dependent datasets
// close before the header they belong to.
void TCad_Pedido::fecha()
{
    TimerFornecedores.stop();
    Vinculo.close();
    Servicos.close();
    PedidoItem.close();
    Pedido.close();
}

// Loads one quotation from scratch: close everything, open the header by number, then its lines,
// its quotes and the fields its reason calls for. Saving a header also ends here, through
// afterPost.
void TCad_Pedido::abre(qint64 numero)
{
    fecha();
    // Another quotation shows all its lines again.
    SomenteMarcados = false;
    Pedido.setParam(QStringLiteral("NUMERO_ABERTO"), numero);
    Pedido.open();
    reabreLinhas();
    // The new quotation's first line shows its quotes at once, without waiting for the timer.
    TimerFornecedores.stop();
    AbreCotacoes();
    AplicaMotivo();
    emit totalMudou();
}

// ---------------------------------------------------------------- header rules

int TCad_Pedido::ccustoDoEstoque(int estoque) const
{
    // Returns 0 for a number below 1, an unknown or inactive stock, or one without a cost centre.
    // The ESTOQUE handler takes 0 as "leave CCUSTO alone".
    if (estoque < 1)
        return 0;
    return int(numeroDaConsulta(QStringLiteral("SELECT CCUSTO FROM ESTOQUE WHERE ESTOQUE = :E AND ATIVO = 'S'"),
                        {{"E", estoque}})
                   .value_or(0));
}

// Attaches the header's field rules and dataset events. It should run once per object, as the
// constructor does, because each call would add the handlers again.
void TCad_Pedido::instalaCabecalho()
{
    Pedido.addField(QStringLiteral("MOTIVOCOMPRA")).setRequired(true);
    // A new quotation shows no number: the insert trigger gives it.
    Pedido.addField(QStringLiteral("NUMERO")).setReadOnly(true);
    Pedido.addField(QStringLiteral("MOTIVOCOMPRA")).setDisplayLabel(QStringLiteral("Motivo da Cotação"));

    Pedido.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("DATA").setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
        d.fieldByName("CODIGO").setValue(usuario());
        d.fieldByName("FECHADO").setValue(QStringLiteral("N"));
        d.fieldByName("PRIORIDADE").setValue(QStringLiteral("1"));
        d.fieldByName("SITUACAO").setValue(2);
        bool ok = false;
        // A missing entry reads as "1", and text that is not a number also ends up as stock 1
        // through the ok test.
        const int estoque = ini(true, "main", "estoque", QStringLiteral("1")).toInt(&ok);
        d.fieldByName("ESTOQUE").setValue(ok ? estoque : 1);
        // Written after ESTOQUE, so the user's own cost centre replaces one that the ESTOQUE
        // change handler may have filled in. Without an entry, CCUSTO is left as that handler set
        // it.
        const QString cc = ini(true, "main", "ccusto");
        if (!cc.isEmpty())
            d.fieldByName("CCUSTO").setValue(cc.toInt());
    });

    // Compares days, not times: with DATA on 10 March, a VALIDADE of 10 March passes and 9 March
    // is refused. If either date is empty there is nothing to compare and the value is accepted.
    Pedido.addField(QStringLiteral("VALIDADE")).onValidate.add(this, [this](Field &f) {
        const Field &data = Pedido.fieldByName("DATA");
        if (!f.isNull() && !data.isNull() && f.asDateTime().date() < data.asDateTime().date())
            recusa(Kind::Error, QStringLiteral("Erro!\rData não pode ser menor que a da data da Cotação"));
    });
    // Measured against the day of typing, not the quotation's DATA; today itself is accepted and
    // so is an empty value.
    Pedido.addField(QStringLiteral("PRAZO")).onValidate.add(this, [](Field &f) {
        if (!f.isNull() && f.asDateTime().date() < QDate::currentDate())
            recusa(Kind::Error, QStringLiteral("Erro!\rData não pode ser menor que hoje"));
    });
    // AplicaMotivo() comes last so that the reason has the final word: for a restocking reason,
    // the CCUSTO just copied from the stock is emptied again.
    Pedido.addField(QStringLiteral("ESTOQUE")).onChange.add(this, [this](Field &f) {
        const int cc = ccustoDoEstoque(int(f.asLargeInt()));
        if (cc >= 1)
            Pedido.fieldByName("CCUSTO").setValue(cc);
        AplicaMotivo();
    });
    Pedido.addField(QStringLiteral("MOTIVOCOMPRA")).onChange.add(this, [this](Field &) { AplicaMotivo(); });
    Pedido.addField(QStringLiteral("INTERNET")).onChange.add(this, [this](Field &f) {
        LinhaInternetVisivel = f.asString().trimmed() == u"S";
        emit destinoMudou();
    });

    // Closing forces SITUACAO to 8 whatever was chosen on screen. With any other FECHADO value,
    // SITUACAO is saved as it stands.
    Pedido.beforePost.add(this, [](Dataset &d) {
        if (d.fieldByName("FECHADO").asString().trimmed() == u"S")
            d.fieldByName("SITUACAO").setValue(8);
    });
    // A new quotation is read again, committed, by the key the insert returned: the generator
    // may already name another workstation's quotation.
    Pedido.setCommitAfterPost(true);
    // A save or delete is judged where it is written, on the quotation as stored and claimed:
    // one deleted on another workstation since this screen read it is told so, and a delete
    // confirmed before another workstation generated an order from it deletes nothing.
    InstalaGuardaDoCabecalho(this, {.cabecalho = Pedido,
                                    .guardado = CotacaoGuardada(),
                                    .julga = [this](AcaoDocumento acao, const QVariantMap &cabecalho) {
                                        // Only deletion has a rule of its own here; an empty
                                        // result lets the other actions go ahead.
                                        if (acao != AcaoDocumento::Excluir)
                                            return std::optional<Recusa>();
                                        // Uses the number from the stored header handed to the
                                        // guard, not from the dataset on screen. It is the same
                                        // test as antesDeExcluir(), repeated at the moment of
                                        // writing.
                                        return recusaComPedido(Convert::toInt64(cabecalho.value(QStringLiteral("NUMERO"))));
                                    }});
    // Going through abre() also reloads the lines and quotes and resets SomenteMarcados.
    Pedido.afterPost.add(this, [this](Dataset &d) { abre(d.postedValue(QStringLiteral("NUMERO")).toLongLong()); });
    Pedido.afterScroll.add(this, [this](Dataset &d) {
        // While the header is being edited, the INTERNET change handler keeps this flag instead.
        // An empty dataset hides the line.
        if (d.state() == Dataset::State::Browse)
            LinhaInternetVisivel = !d.isEmpty() && d.fieldByName("INTERNET").asString().trimmed() == u"S";
    });
}

// The purchase reason decides whether the quotation is for a stock or a cost centre: RESSUPRIMENTO
// "S" shows the stock, any other filled value shows the cost centre. With no reason, or a blank
// RESSUPRIMENTO, the visible fields stay as they were and no signal is sent.
void TCad_Pedido::AplicaMotivo()
{
    if (!Pedido.active() || Pedido.isEmpty())
        return;
    const qint64 motivo = Pedido.fieldByName("MOTIVOCOMPRA").asLargeInt();
    if (Pedido.fieldByName("MOTIVOCOMPRA").isNull())
        return;
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT RESSUPRIMENTO FROM MOTIVOCOMPRA WHERE INDICE = :I"));
    q.setParam(QStringLiteral("I"), motivo);
    q.open();
    if (q.eof() || q.field(0).isNull() || q.field(0).asString().trimmed().isEmpty())
        return;
    const bool ressuprimento = q.field(0).asString().trimmed() == u"S";
    EstoqueVisivel = ressuprimento;
    CCustoVisivel = !ressuprimento;
    // The field that does not apply is emptied only during editing, so merely viewing a quotation
    // never alters it.
    if (Pedido.isEditing()) {
        const char *outro = ressuprimento ? "CCUSTO" : "ESTOQUE";
        // The null test also ends a loop: emptying ESTOQUE runs its change handler, which calls
        // this method again, and the second pass finds the field already empty.
        if (!Pedido.fieldByName(QLatin1String(outro)).isNull())
            Pedido.fieldByName(outro).setValue(QVariant());
    }
    emit destinoMudou();
}

// "2 - Alta" is stored as "2", and a blank text clears the field. Ignored unless the header is
// being edited.
void TCad_Pedido::EscolhePrioridade(const QString &texto)
{
    if (!Pedido.isEditing())
        return;
    const QString t = texto.trimmed();
    Pedido.fieldByName("PRIORIDADE").setValue(t.isEmpty() ? QVariant() : QVariant(t.left(1)));
}

// Shared by the lists below. The SQL must return the numeric code as its first column and the name
// as its second.
QList<TCad_Pedido::Opcao> TCad_Pedido::opcoes(const QString &sql) const
{
    QList<Opcao> r;
    Query q(transZelva());
    q.setSql(sql);
    for (q.open(); !q.eof(); q.next())
        r.push_back({q.field(0).asInteger(), q.field(1).asString().trimmed()});
    return r;
}

QList<TCad_Pedido::Opcao> TCad_Pedido::Motivos() const
{
    return opcoes(QStringLiteral("SELECT INDICE, NOME FROM MOTIVOCOMPRA ORDER BY NOME"));
}

QList<TCad_Pedido::Opcao> TCad_Pedido::EstoquesAtivos() const
{
    return opcoes(QStringLiteral("SELECT ESTOQUE, A_NOME FROM ESTOQUE WHERE ATIVO = 'S' ORDER BY A_NOME"));
}

QList<TCad_Pedido::Opcao> TCad_Pedido::CentrosDeCusto() const
{
    return opcoes(QStringLiteral("SELECT CCUSTO, A_NOME FROM CCUSTO ORDER BY A_NOME"));
}

QList<TCad_Pedido::Opcao> TCad_Pedido::Produtos() const
{
    return opcoes(QStringLiteral("SELECT NUMERO, A_NOME FROM PRODUTOS ORDER BY A_NOME"));
}

QList<TCad_Pedido::Opcao> TCad_Pedido::Fornecedores() const
{
    return opcoes(QStringLiteral("SELECT FORNECEDOR, NOME FROM CADASTRO ORDER BY NOME"));
}

// Repeats the loop of opcoes() because USUARIOS is read on the TransFatura transaction, while
// opcoes() is tied to transZelva().
QList<TCad_Pedido::Opcao> TCad_Pedido::Usuarios() const
{
    QList<Opcao> r;
    Query q(m_dados.sgbd().TransFatura());
    q.setSql(QStringLiteral("SELECT CODIGO, A_NOME FROM USUARIOS ORDER BY A_NOME"));
    for (q.open(); !q.eof(); q.next())
        r.push_back({q.field(0).asInteger(), q.field(1).asString().trimmed()});
    return r;
}

// Does nothing outside editing. The field's change handler still applies, so picking an ESTOQUE
// can also fill CCUSTO.
void TCad_Pedido::Escolhe(const char *campo, int codigo)
{
    if (Pedido.isEditing())
        Pedido.fieldByName(campo).setValue(codigo);
}

// ---------------------------------------------------------------- toolbar

void TCad_Pedido::Cria()
{
    Acoes = criaAcoes(Programa);
    Acoes->textos.editando = QStringLiteral("Editando...");
    PodeGerarPedidos = VerificaAcesso(QStringLiteral("Gerar Pedidos de Compras"), 0, 0, 0, QStringLiteral("P"));
    VaiParaUltimo();
}

// Rereads the access rights on each activation. Acoes is tested because it does not exist until
// Cria() has run.
void TCad_Pedido::Ativa()
{
    if (Acoes)
        Acoes->setDireitos(DireitosDoPrograma(Programa));
    leQuantidadesPorUsuario();
}

// Cancelling can bring back an earlier reason, so the choice between stock and cost centre is
// worked out again from the restored row.
void TCad_Pedido::depoisDeCancelarCabecalho(bool)
{
    if (!Pedido.isEmpty())
        AplicaMotivo();
}

void TCad_Pedido::antesDeExcluir()
{
    // The lines and service lines go with the header (the database cascades them).
    recusa(recusaComPedido(CotacaoMostrada()));
}

// Looks in PC1 for orders generated from the quotation and names the lowest: with orders 120 and
// 131, the message cites 120. An empty result means that no order blocks the deletion.
std::optional<Recusa> TCad_Pedido::recusaComPedido(qint64 numero) const
{
    if (const auto af = numeroDaConsulta(
            QStringLiteral("SELECT FIRST 1 NUMERO FROM PC1 WHERE COTACAO = :C ORDER BY NUMERO"), {{"C", numero}}))
        return Recusa(Kind::Warning, QStringLiteral("Já existe Pedido para o A.F.: ") + QString::number(*af) + u'\r'
                                         + QStringLiteral("impossível Excluir"));
    return std::nullopt;
}

// Takes the data object from the current system context, which must already exist with its dados
// filled in, since both are dereferenced here.
TCad_Pedido::TCad_Pedido(QObject *parent) : TCad_Pedido(*ContextoSistema::atual().dados, parent)
{
}
