/*
 * Drives a single-table register without any widgets: descendants fill in plain settings, and
 * CarregaForm() turns them into rights, visible actions and an open record. The constructor wires
 * the actions to navigation and searches and clears the settings, so they must be filled after it
 * and before CarregaForm(). aplicaColunas() copies them into Acoes and Navegacao, which hold their
 * own copies; a later change has no effect there until it runs again. Searches by code, by name
 * and from the list all end in LocalizaRegistro().
 */
#include "ui/TFormPadrao.h"

#include "base/Prompter.h"
#include "core/Generators.h"
#include "core/VerificaAcesso.h"
#include "data/DbError.h"

TFormPadrao::TFormPadrao(Transaction &tr, QObject *parent)
    : QObject(parent), Tabela(tr, this), ListaDados(tr, this), Acoes(Tabela, this), Navegacao(Tabela)
{
    Tabela.setObjectName(QStringLiteral("Tabela"));
    ListaDados.setObjectName(QStringLiteral("ListaDados"));
    ListaDados.setReadOnly(true);
    Tabela.setCommitAfterPost(true);
    Acoes.textos.editando = QStringLiteral("Editando...");
    Acoes.navegacao = [this](AcoesCadastro::Acao a) { Navegacao.move(a); };
    Acoes.buscaCodigo = [this] { BuscaCodigoExecute(); };
    Acoes.buscaNome = [this] { BuscaNomeExecute(); };
    Acoes.depoisDeExcluir = [this] { Navegacao.move(AcoesCadastro::Ultimo); };
    // The expected key is shown at once and taken again at the moment of posting; the insert
    // trigger gives the final one.
    Acoes.depoisDeIncluir = [this](Dataset &ds) {
        if (!Generator.isEmpty())
            ds.fieldByName(CampoChave).setValue(ProximoValorGenerator(Generator, &ds.database()));
    };
    // Limited to inserts, so posting an edit leaves the record's key alone. With no Generator set,
    // the key is whatever the descendant or the user put there.
    Tabela.beforePost.add(this, [this](Dataset &ds) {
        if (ds.state() == Dataset::State::Insert && !Generator.isEmpty())
            ds.fieldByName(CampoChave).setValue(ProximoValorGenerator(Generator, &ds.database()));
    });
    FormCreate();
}

TFormPadrao::~TFormPadrao() = default;

// Runs inside the base constructor, before the body of a descendant's constructor, so values
// assigned there survive. Calling it later wipes them, and CarregaForm() then returns early
// because NomeTabela is empty.
void TFormPadrao::FormCreate()
{
    for (QString *s : {&NomeTabela, &CampoChave, &Generator, &ComplementoBusca, &UsuarioCriacao, &UsuarioModificacao,
                       &DataCriacao, &DataModificacao, &MotivoExclusao, &ChaveImagem, &Endereco, &Numero, &Bairro,
                       &Cidade, &UF, &Cep, &ParametroConsulta, &TextoManual, &ControleAcesso})
        s->clear();
    ValoresBusca.clear();
    LinhaWhere = 0;
    IpVersao = false;
    PodeIncluir = PodeAlterar = PodeExcluir = PodeImprimir = false;
    Acoes.setDireitos({});
}

void TFormPadrao::aplicaColunas()
{
    AcoesCadastro::Colunas &c = Acoes.colunas;
    c.usuarioCriacao = UsuarioCriacao;
    c.usuarioModificacao = UsuarioModificacao;
    c.dataCriacao = DataCriacao;
    c.dataModificacao = DataModificacao;
    // With IpVersao off the names go over empty, which also clears names left by an earlier call.
    c.ipCriacao = IpVersao ? QStringLiteral("IP1") : QString();
    c.versaoCriacao = IpVersao ? QStringLiteral("VERSAO1") : QString();
    c.ipModificacao = IpVersao ? QStringLiteral("IP2") : QString();
    c.versaoModificacao = IpVersao ? QStringLiteral("VERSAO2") : QString();
    Acoes.colunaMotivo = MotivoExclusao;
    // The row carries the deleting user's stamp and reason when it is deleted.
    Acoes.carimbaAntesDeExcluir = true;

    Navegacao.tabela = NomeTabela;
    Navegacao.campo = CampoChave;
    Navegacao.generator = Generator;
    Navegacao.linhaWhere = LinhaWhere;
    Navegacao.faixaAnterior = 1000;
    Navegacao.faixaUltimo = 1000;
    Navegacao.complementoBusca = ComplementoBusca;
    Navegacao.valoresBusca = ValoresBusca;
}

bool TFormPadrao::CarregaForm()
{
    // Without a table there is nothing to check or open: the rights stay as they are,
    // configurado() is not emitted and the result is true.
    if (NomeTabela.isEmpty())
        return true;
    aplicaColunas();
    m_recusado = !VerificaAcesso(ControleAcesso, 0, 0, -1, QStringLiteral("F"));
    if (!m_recusado) {
        const AcoesCadastro::Direitos d = DireitosDoPrograma(ControleAcesso);
        PodeIncluir = d.PodeIncluir;
        PodeAlterar = d.PodeAlterar;
        PodeExcluir = d.PodeExcluir;
        PodeImprimir = d.PodeImprimir;
    } else {
        // A right withdrawn since the last load leaves nothing behind on the closing window.
        PodeIncluir = PodeAlterar = PodeExcluir = PodeImprimir = false;
        Prompter::current().error(QStringLiteral("Seu usuário nao tem acesso a esse módulo"));
        emit fechar();
    }
    // Reached with or without access, so a refusal passes four false rights on to the actions as
    // well.
    Acoes.setDireitos({PodeIncluir, PodeAlterar, PodeExcluir, PodeImprimir});
    Acoes.setVisivel(AcoesCadastro::Imprimir, PodeImprimir);
    Acoes.setVisivel(AcoesCadastro::BuscaNome, !ParametroConsulta.isEmpty());
    Acoes.setVisivel(AcoesCadastro::Auditoria, !UsuarioCriacao.isEmpty());
    // A table that is already open keeps its record, so a repeated load at window activation does
    // not throw the user back to the last one.
    if (!Tabela.active())
        Navegacao.move(AcoesCadastro::Ultimo);
    emit configurado();
    return !m_recusado;
}

bool TFormPadrao::LocalizaRegistro(const QString &chave)
{
    // The settings are copied here too, so a search works even before the first CarregaForm().
    aplicaColunas();
    return Navegacao.localiza(chave);
}

void TFormPadrao::BuscaCodigoExecute()
{
    QString codigo;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), codigo)
        || codigo.isEmpty())
        return;
    // Must be read before the search, which may leave the navigation without the old record to
    // return to.
    const QString atual = Navegacao.chaveAtual();
    if (!LocalizaRegistro(codigo)) {
        Prompter::current().warning(QStringLiteral("Registro não Encontrado."));
        LocalizaRegistro(atual);
    }
}

void TFormPadrao::BuscaNomeExecute()
{
    // An empty std::function throws when called, so a register used without a window, which
    // supplies escolheNome, stops here.
    if (ParametroConsulta.isEmpty() || !escolheNome)
        return;
    const std::optional<QVariant> chave = escolheNome(ParametroConsulta);
    if (chave && !chave->isNull())
        LocalizaRegistro(chave->toString());
}

void TFormPadrao::OrdenaLista(const QString &origem)
{
    // This refers to the dataset's own lines, so the assignments below change the statement
    // itself. From the single line "select * from DEF", a first call with "DEF.NOME" adds "ORDER
    // BY DEF.NOME" and "ASC"; a second one turns the last line into "DESC".
    QStringList &sql = ListaDados.selectSql();
    while (sql.size() < 3)
        sql.append(QString());
    ListaDados.close();
    sql[1] = QStringLiteral("ORDER BY ") + origem;
    sql[2] = sql[2].trimmed() == u"ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC");
    ListaDados.open();
}

void TFormPadrao::ListaEscolhida()
{
    if (!ListaDados.active() || ListaDados.isEmpty())
        return;
    // The list's select must include the CampoChave column, since the key is taken from its
    // current row.
    LocalizaRegistro(ListaDados.fieldByName(CampoChave).asString());
}

bool TFormPadrao::paginaMapaVisivel() const
{
    // Numero is left out: a house number alone does not bring up the map page.
    return !Bairro.isEmpty() || !Endereco.isEmpty() || !UF.isEmpty() || !Cep.isEmpty() || !Cidade.isEmpty();
}

QString TFormPadrao::chaveImagemAtual() const
{
    // The two parts are joined without a separator: "DEF" and key 12 give "DEF12".
    return ChaveImagem + Navegacao.chaveAtual();
}

QStringList TFormPadrao::enderecoAtual() const
{
    // An unset name, a column the table lacks or a closed table gives empty text, so the list
    // keeps its six positions and readers can rely on the order.
    auto coluna = [this](const QString &nome) {
        const Field *f = nome.isEmpty() || !Tabela.active() ? nullptr : Tabela.findField(nome);
        return f ? f->asString() : QString();
    };
    return {coluna(Endereco), coluna(Numero), coluna(Bairro), coluna(Cidade), coluna(UF), coluna(Cep)};
}
