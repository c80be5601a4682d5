// The partner register's set-up, life cycle, navigation, searches and audit box.

#include "registers/TCadastro_CliFor.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/Generators.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/ServicosExternos.h"
#include "core/TDados.h"
#include "core/TEmail.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "registers/TCapaBoleto.h"
#include "registers/TExtratoCliForPaisagem2.h"
#include "registers/CadastroSimples.h"
#include "registers/TListaDadosFornecedor.h"
#include "ui/DireitosDaTela.h"

#include <QDateTime>
#include <QThread>

namespace {

// Shared by the search by code and the text searches, so a miss reads the same in both.
const QString NaoEncontrado = QStringLiteral("Registro não encontrado");

} // namespace

// Starts from the defaults of the struct and replaces a value only where the configuration offers
// a usable one. With no system context or no ini file, the defaults come back untouched.
ServicosCliFor ServicosCliFor::daConfiguracao()
{
    ServicosCliFor s;
    if (!ContextoSistema::existe() || !ContextoSistema::atual().IniConfig())
        return s;
    IniFile &ini = *ContextoSistema::atual().IniConfig();
    const QString cnpj = ini.readString(QStringLiteral("servicos"), QStringLiteral("cnpj")).trimmed();
    // A missing or blank key keeps the default address instead of erasing it.
    if (!cnpj.isEmpty())
        s.urlCnpj = cnpj;
    s.urlCep = ConsultaCep::ServicoConfigurado();
    bool ok = false;
    const int pausa = ini.readString(QStringLiteral("servicos"), QStringLiteral("pausacnpj")).trimmed().toInt(&ok);
    // Text that is not a number and negative numbers keep the default: "abc" fails the conversion
    // and "-5" fails the range test, while "0" is accepted.
    if (ok && pausa >= 0)
        s.pausaCnpjMs = pausa;
    return s;
}

// The transaction is held by reference, so it must outlive this object. The finance database may
// be null, and the code below tests for that before using it.
TCadastro_CliFor::TCadastro_CliFor(Transaction &trZelva, Database *financeiro, Database *contabil, QObject *parent)
    : QObject(parent), Fornec(trZelva, this), FornecFin(trZelva, this), Acoes(Fornec, this), Navegacao(Fornec),
      Servicos(ServicosCliFor::daConfiguracao()), xCPR1(trZelva, this), xCPR2(trZelva, this), Movimen(trZelva, this),
      Entradas(trZelva, this), xCliente(trZelva, this), CPRLista(trZelva, this), Contatos(trZelva, this),
      ContatoPessoal(trZelva, this), AcoesContatos(Contatos, this), Produtos(trZelva, this), MovCustoCLIFOR(trZelva, this), m_trZelva(trZelva), m_financeiro(financeiro), m_contabil(contabil)
{
    // The wait is a replaceable callable. This default blocks the calling thread, and zero or a
    // negative time returns at once.
    espera = [](int ms) {
        if (ms > 0)
            QThread::msleep(ulong(ms));
    };
    if (ContextoSistema::existe() && ContextoSistema::atual().sgbd) {
        TransImagens = ContextoSistema::atual().sgbd->TransImagens();
        // CadastroSuporte is assigned only when the support connection is there, so code that uses
        // it has to allow for its absence.
        if (ContextoSistema::atual().sgbd->Suporte())
            CadastroSuporte = &ContextoSistema::atual().sgbd->Cadastro();
    }
    montaFornec();
    if (m_financeiro) {
        // The finance rows live in another database, so FornecFin, built on the stock transaction,
        // is moved to a transaction of its own. Without a finance database it stays on the stock
        // one.
        m_trFin = std::make_unique<Transaction>(*m_financeiro);
        FornecFin.setTransaction(*m_trFin);
    }
    // A save is one unit of work over the stock row and its finance copy (written and
    // committed first, as the copy is written before the stock row).
    if (m_trFin)
        UnidadeDeTrabalho::porGravacao(Fornec, UnidadeDeTrabalho::AoRecusar::MantemEdicao, {m_trFin.get()});
    else
        UnidadeDeTrabalho::porGravacao(Fornec);
    FornecFin.setObjectName(QStringLiteral("FornecFin"));
    FornecFin.setSelectSql(QStringLiteral("SELECT * FROM CADASTRO\nWHERE FORNECEDOR = :FORNECEDOR"));
    FornecFin.setTable(QStringLiteral("CADASTRO"), QStringLiteral("FORNECEDOR"));
    FornecFin.setCommitAfterPost(true);
    montaFinanceiro();
    montaListas();

    Acoes.textos.editando = QStringLiteral("Editando...");
    Acoes.textos.confirmaExclusao = QStringLiteral("Deseja apagar o Registro?");
    Acoes.colunas.dataCriacao = QStringLiteral("DATAUSER1");
    Acoes.colunas.ipCriacao = QStringLiteral("IP");
    Acoes.colunas.versaoCriacao = QStringLiteral("VERSAO");
    Acoes.colunas.usuarioModificacao = QStringLiteral("USER2");
    Acoes.colunas.dataModificacao = QStringLiteral("DATAUSER2");
    Acoes.colunas.ipModificacao = QStringLiteral("IP1");
    Acoes.colunas.versaoModificacao = QStringLiteral("VERSAO1");
    // The toolbar actions are routed to the methods of this class, so confirmations, page changes
    // and focus happen here before the dataset is touched.
    Acoes.navegacao = [this](AcoesCadastro::Acao a) { Navegacao.move(a); };
    Acoes.incluir = [this] { ActIncluirExecute(); };
    Acoes.alterar = [this] { ActEditarExecute(); };
    Acoes.gravar = [this] { ActGravarExecute(); };
    Acoes.cancelar = [this] { ActCancelarExecute(); };
    Acoes.excluirRegistro = [this] { ExcluirClick(); };
    Acoes.buscaCodigo = [this] { BotaoCodigoClick(); };
    Acoes.auditoria = [this] { BotaoAuditoriaClick(); };

    Navegacao.tabela = QStringLiteral("CADASTRO");
    Navegacao.campo = QStringLiteral("FORNECEDOR");
    Navegacao.generator = QStringLiteral("GEN_FORNECEDOR");
    // Index 1 is the WHERE line of the select set in montaFornec, the same line that abreCondicao
    // replaces. Keep that select split into lines this way, or both will overwrite the wrong text.
    Navegacao.linhaWhere = 1;
    Navegacao.faixaAnterior = Navegacao.faixaUltimo = 500;
    // Read before the record is first shown, so the window binds the accounts with it.
    MascaraContabil = parametro(QStringLiteral("mascaracontabil")).trimmed();
}

// Turns the configured account mask into a Qt input mask. For example, "9.99.999;0;_" is cut to
// "9.99.999", becomes "0.00.000" and returns as "0.00.000;_".
QString TCadastro_CliFor::MascaraContabilQt() const
{
    // The parameter may carry the classic suffixes (";0;_"): only the mask itself counts.
    QString m = MascaraContabil.trimmed().section(u';', 0, 0);
    // An empty result means no mask; adding the suffix here would produce a mask with no positions
    // to type in.
    if (m.isEmpty())
        return {};
    // In a Qt mask a 9 demands a digit and a 0 merely permits one, so the change lets a shorter
    // account be typed. The suffix added below makes the underscore the blank character.
    m.replace(u'9', u'0');
    return m + QStringLiteral(";_");
}

TCadastro_CliFor::~TCadastro_CliFor()
{
    // Both datasets are closed in the body because members, including the finance transaction, are
    // destroyed only after it ends.
    FornecFin.close();
    Fornec.close();
}

void TCadastro_CliFor::montaFornec()
{
    Fornec.setObjectName(QStringLiteral("Fornec"));
    // The three lines matter: searches swap the second and keep the first and the ORDER BY. Until
    // then the condition asks for code 0.
    Fornec.setSelectSql(QStringLiteral("select * from CADASTRO\nWHERE FORNECEDOR = 0\nORDER BY FORNECEDOR"));
    Fornec.setTable(QStringLiteral("CADASTRO"), QStringLiteral("FORNECEDOR"));
    Fornec.setCommitAfterPost(true);
    Fornec.addField(QStringLiteral("FORNECEDOR")).setDisplayLabel(QStringLiteral("Codigo"));
    // The save depends on these having a value. FornecAfterInsert proposes the type and the two
    // user codes, leaving the name to be typed.
    for (const char *campo : {"NOME", "TIPO", "CODIGO", "A_CODIGO1"})
        Fornec.addField(QString::fromLatin1(campo)).setRequired(true);
    Fornec.fieldByName("NOME").setDisplayLabel(QStringLiteral("Nome"));
    Fornec.fieldByName("TIPO").setDisplayLabel(QStringLiteral("Tipo"));
    // Cuts the type to 10 characters, exactly the length of "Fornecedor". Should the assignment
    // raise the change event again, the shortened text fails the test, so it cannot loop.
    Fornec.fieldByName("TIPO").onChange.add(this, [](Field &f) {
        const QString v = f.asString();
        if (v.size() > 10)
            f.setAsString(v.left(10));
    });
    Fornec.addField(QStringLiteral("CPF")).onValidate.add(this, [this](Field &f) { FornecCPFValidate(f); });
    Fornec.addField(QStringLiteral("CEP")).onValidate.add(this, [this](Field &f) { FornecCEPValidate(f); });
    // The postal code lookup works on Fornec and reports through a signal, so its result is
    // handled in consultaCepTerminada and not where the lookup starts.
    m_cep = new ConsultaCep(Fornec, this);
    connect(m_cep, &ConsultaCep::terminada, this, &TCadastro_CliFor::consultaCepTerminada);
    for (const char *campo : {"CONTABILX", "CONTABILX1"})
        Fornec.addField(QString::fromLatin1(campo)).onValidate.add(this, [this](Field &f) { FornecCONTABILXValidate(f); });

    Fornec.afterInsert.add(this, [this](Dataset &ds) { FornecAfterInsert(ds); });
    Fornec.afterEdit.add(this, [this](Dataset &ds) { FornecAfterEdit(ds); });
    Fornec.beforePost.add(this, [this](Dataset &ds) { FornecBeforePost(ds); });
    Fornec.afterPost.add(this, [this](Dataset &ds) { FornecAfterPost(ds); });
    // TextoDoUso returns the reason why the partner cannot be deleted, and an empty text lets the
    // deletion go on.
    Fornec.beforeDelete.add(this, [this](Dataset &) {
        if (const QString uso = TextoDoUso(); !uso.isEmpty())
            CadastroSimples::Recusa(uso);
    });
    Fornec.afterCancel.add(this, [this](Dataset &) {
        // Zero means that no code was reserved, so cancelling a plain edit runs no query.
        if (m_chaveReservada == 0)
            return;
        m_chaveReservada = 0;
        // A code reserved for an insert that was given up is not kept for any other.
        Query q(m_trZelva);
        // The reservation is a Firebird context variable that lives as long as the transaction. A
        // cancel does not end the transaction, so the variable is removed by setting it to NULL.
        // RDB$DATABASE has a single row, which makes the function run once.
        q.setSql(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'CADASTRO_CHAVE_RESERVADA', NULL) "
                                "FROM RDB$DATABASE"));
        q.singleValue();
    });
    // Moving to another record tells the window to refresh first and then runs the class's own
    // reaction to the new data.
    Fornec.afterScroll.add(this, [this](Dataset &) {
        emit mudou();
        DataSourceDataChange();
    });
    Fornec.afterOpen.add(this, [this](Dataset &) { emit mudou(); });
}

QString TCadastro_CliFor::parametro(const QString &nome) const
{
    // Without a system context the answer is an empty text, so tests against "S" come out false
    // and the plain defaults apply.
    return ContextoSistema::existe() ? LeParametroEmpresa(nome) : QString();
}

QString TCadastro_CliFor::usuario() const
{
    return ContextoSistema::existe() ? ContextoSistema::atual().UsuarioEmUso : QString();
}

// ---------------------------------------------------------------- set-up

void TCadastro_CliFor::FormCreate()
{
    // Only an exact "S" turns these options on; a lower-case "s" or an empty parameter leaves them
    // off.
    PermiteDuplicarCPF = parametro(QStringLiteral("DuplicarCPF")) == u"S";
    CaptionFantasia = parametro(QStringLiteral("MudarFantasiaparaTitular")) == u"S" ? QStringLiteral("Titular")
                                                                                   : QStringLiteral("Fantasia");
    NumeroCotacao = 0;
    Acoes.setDireitos(DireitosDaTela(QString::fromLatin1(Programa), QString::fromLatin1(ProgramaDoMenu)));
    // The contacts take the rights just given to the partner, so both must be set again together
    // whenever rights are reloaded.
    AcoesContatos.setDireitos(Acoes.direitos());
    ultimo();
    emit selecionaPagina(0);
}

void TCadastro_CliFor::FormActivate()
{
    // Read on every activation, as are the rights and the lists below, so a change made while
    // another window was in use takes effect on return.
    SomenteCPR = ContextoSistema::existe() ? LeParametroUsuario(QStringLiteral("SomenteCPR"), QString()).trimmed()
                                           : QString();
    Acoes.setDireitos(DireitosDaTela(QString::fromLatin1(Programa), QString::fromLatin1(ProgramaDoMenu)));
    AcoesContatos.setDireitos(Acoes.direitos());
    CarregaListas();
    emit selecionaPagina(0);
    // Leaves before any navigation, because opening another partner would disturb the record being
    // edited.
    if (Fornec.isEditing())
        return;
    // A partner named in CliforAtual wins. Otherwise the last one is opened only if the dataset is
    // closed, so coming back keeps the record that was on show.
    if (!CliforAtual.trimmed().isEmpty())
        AbreFornecedor(CliforAtual.trimmed());
    else if (!Fornec.active())
        ultimo();
    emit mudou();
}

void TCadastro_CliFor::CarregaListas()
{
    // Each list is emptied before it is filled, since this runs on every activation and would
    // otherwise repeat its entries.
    GruposFornec.clear();
    {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT INDICE, DESCRICAO FROM GRUPOFORNEC ORDER BY DESCRICAO"));
        for (q.open(); !q.eof(); q.next())
            GruposFornec.append({q.value(0), q.value(1).toString().trimmed()});
    }
    Bancos.clear();
    if (m_financeiro) {
        // A read of its own, ended with the block.
        Transaction tr(*m_financeiro);
        Query q(tr);
        q.setSql(QStringLiteral("SELECT BANCO, NOME FROM BANCOS ORDER BY NOME"));
        // The pair holds the bank code and the text to show, which ends with the code: code "001"
        // with name "Central" gives "Central - 001".
        for (q.open(); !q.eof(); q.next())
            Bancos.append({q.value(0).toString().trimmed(),
                           q.value(1).toString().trimmed() + QStringLiteral(" - ") + q.value(0).toString().trimmed()});
    }
}

void TCadastro_CliFor::ultimo()
{
    Navegacao.move(AcoesCadastro::Ultimo);
}

qint64 TCadastro_CliFor::CodigoAtual() const
{
    // Zero stands for no current partner; buscaTexto relies on this when it decides whether there
    // is a record to go back to.
    if (!Fornec.active() || Fornec.isEmpty())
        return 0;
    return Fornec.fieldByName("FORNECEDOR").asLargeInt();
}

// ---------------------------------------------------------------- include, edit, cancel

void TCadastro_CliFor::ActIncluirExecute()
{
    // The page is chosen before the focus request at the end, so that the field is on the visible
    // page when it receives the focus.
    emit selecionaPagina(0);
    if (!Fornec.active())
        Fornec.open();
    Fornec.append();
    emit focaCampo(QStringLiteral("CGC"));
}

void TCadastro_CliFor::FornecAfterInsert(Dataset &ds)
{
    // Forgets any earlier reservation, so cancelling this insert clears nothing unless a code has
    // been reserved in the meantime.
    m_chaveReservada = 0;
    auto poe = [&ds](const char *campo, const QVariant &v) { ds.fieldByName(QString::fromLatin1(campo)).setValue(v); };
    // Shown until the save reserves the code for good.
    poe("FORNECEDOR", ProximoValorGenerator(QStringLiteral("GEN_FORNECEDOR"), &m_trZelva.database()));
    // Both stay null when there is no context or no company row, and the new partner then starts
    // without state and city.
    QVariant uf, cidade;
    if (ContextoSistema::existe() && ContextoSistema::atual().dados) {
        Dataset &empresa = ContextoSistema::atual().dados->Empresas();
        if (!empresa.active())
            empresa.open();
        if (!empresa.isEmpty()) {
            uf = empresa.fieldByName("UF").value();
            const QVariant c = empresa.fieldByName("CIDADE").value();
            // A null city is kept null; converting it straight to text would store an empty string
            // instead.
            cidade = c.isNull() ? QVariant() : QVariant(c.toString().trimmed());
        }
    }
    poe("UF", uf);
    poe("ATIVO", QStringLiteral("S"));
    poe("CIDADE", cidade);
    poe("INDICEAUMENTO", 1);
    poe("TABIR", parametro(QStringLiteral("padraoircf")) == u"S" ? 2 : 1);
    poe("TIPO", QStringLiteral("Fornecedor"));
    // With no user in use the codes are null, not 0. A user "12" is stored as the number 12.
    const QVariant usuarioAtual = usuario().isEmpty() ? QVariant() : QVariant(usuario().toInt());
    poe("CODIGO", usuarioAtual);
    poe("A_CODIGO1", usuarioAtual);
    // With automatic withholding on, all five tax flags start as "S" and two rates are proposed.
    // Otherwise the flags are "N" and the rates are left alone.
    if (parametro(QStringLiteral("AutoReter")) == u"S") {
        poe("IRRF", QStringLiteral("S"));
        poe("TAXAIRRF", 1.5);
        poe("TAXAISS", 5);
        for (const char *c : {"COFINS", "PIS", "CSLL", "ISS"})
            poe(c, QStringLiteral("S"));
    } else {
        for (const char *c : {"IRRF", "COFINS", "PIS", "CSLL", "ISS"})
            poe(c, QStringLiteral("N"));
    }
    poe("VIGENCIA", QDateTime(QDate(2050, 12, 31), QTime(0, 0)));
}

void TCadastro_CliFor::ActEditarExecute()
{
    // Pages 1 and 6 are edited in place. From any other page the edit moves to page 0 and puts the
    // focus on the name.
    const bool outraPagina = PaginaAtual == 1 || PaginaAtual == 6;
    if (!outraPagina)
        emit selecionaPagina(0);
    Fornec.edit();
    Fornec.fieldByName("A_CODIGO1").setValue(usuario().isEmpty() ? QVariant() : QVariant(usuario().toInt()));
    if (!outraPagina)
        emit focaCampo(QStringLiteral("NOME"));
}

void TCadastro_CliFor::FornecAfterEdit(Dataset &)
{
    // The kit stamps USER2, DATAUSER2, IP1 and VERSAO1.
    emit mudou();
}

void TCadastro_CliFor::ActCancelarExecute()
{
    if (!Fornec.isEditing())
        return;
    // Only an explicit Ok discards the changes. The cancel below then fires the afterCancel
    // handler, which releases a reserved code.
    if (Prompter::current().message(Prompter::Kind::Confirmation, QStringLiteral("Deseja Cancelar Atualização?"),
                                    Prompter::Ok | Prompter::Cancel)
        != Prompter::mrOk)
        return;
    Fornec.cancel();
}

// ---------------------------------------------------------------- searches

bool TCadastro_CliFor::abreCondicao(const QString &condicao, const QVariantMap &valores)
{
    // Closes the dataset, swaps the WHERE line, binds the values and reopens, in that order
    // because the text must not change under an open query. The condition enters the SQL as it is,
    // so typed text belongs in valores and never in condicao.
    Fornec.close();
    QStringList &sql = Fornec.selectSql();
    // Guarantees that index 1 exists before it is assigned.
    while (sql.size() < 2)
        sql << QString();
    sql[1] = condicao;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        Fornec.setParam(it.key(), it.value());
    Fornec.open();
    return !Fornec.isEmpty();
}

bool TCadastro_CliFor::AbreFornecedor(const QVariant &codigo)
{
    return Navegacao.localiza(codigo.toString());
}

void TCadastro_CliFor::BotaoCodigoClick()
{
    QString texto;
    // Giving up the prompt leaves the current record as it is.
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo"), texto))
        return;
    // The typed code is stripped of blanks and special characters first. A miss shows the message
    // and moves to the last partner.
    if (!AbreFornecedor(TiraCaracteresEspeciais(texto.trimmed()))) {
        Prompter::current().information(NaoEncontrado);
        ultimo();
    }
    emit mudou();
}

void TCadastro_CliFor::BotaoNomeClick(const QVariant &escolhido)
{
    // A null choice means that nothing was picked; the record stays and the window is still
    // refreshed.
    if (escolhido.isValid() && !escolhido.isNull())
        AbreFornecedor(escolhido);
    emit mudou();
}

bool TCadastro_CliFor::buscaTexto(const QString &prompt, const QString &coluna, bool restauraAnterior)
{
    QString texto;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), prompt, texto))
        return false;
    // Must be read before abreCondicao, which closes the dataset and loses the current record.
    const qint64 anterior = CodigoAtual();
    // An e-mail is compared exactly as typed, blanks included, while other columns are searched
    // with the trimmed text.
    const QString valor = coluna == u"EMAIL" ? texto : texto.trimmed();
    // A text longer than the column matches no partner (the engine would refuse the value).
    const Field *f = Fornec.active() ? Fornec.findField(coluna) : nullptr;
    // The length is checked only when the dataset is open and the field has a known size. With a
    // size of 14, a text of 15 characters skips the query and goes straight to the not-found path.
    const bool cabe = !f || f->size() <= 0 || valor.size() <= f->size();
    if (cabe && abreCondicao(QStringLiteral("WHERE %1 = :BUSCA").arg(coluna), {{QStringLiteral("BUSCA"), valor}})) {
        emit mudou();
        return true;
    }
    Prompter::current().information(NaoEncontrado);
    // The failed search may have left the dataset empty, so a record is opened again: the previous
    // one for CNPJ and CPF, the last one for e-mail or when there was none before.
    if (restauraAnterior && anterior > 0)
        AbreFornecedor(anterior);
    else
        ultimo();
    emit mudou();
    return false;
}

void TCadastro_CliFor::spLocalizaCNPJClick()
{
    buscaTexto(QStringLiteral("CNPJ"), QStringLiteral("CGC"), true);
}

void TCadastro_CliFor::SpeedButton9Click()
{
    buscaTexto(QStringLiteral("CPF"), QStringLiteral("CPF"), true);
}

void TCadastro_CliFor::SpeedButton4Click()
{
    buscaTexto(QStringLiteral("email"), QStringLiteral("EMAIL"), false);
}

// ---------------------------------------------------------------- display

TCadastro_CliFor::Esquema TCadastro_CliFor::EsquemaAtual() const
{
    // A new record not yet saved counts as a record, so the scheme follows its type while it is
    // typed. With nothing to show, and for types other than the two tested below, the supplier
    // scheme applies.
    if (!Fornec.active() || (Fornec.isEmpty() && !Fornec.isEditing()))
        return Esquema::Fornecedor;
    const QString tipo = Fornec.fieldByName("TIPO").asString().trimmed();
    if (tipo == u"Cliente")
        return Esquema::Cliente;
    if (tipo == u"Ambos")
        return Esquema::Ambos;
    return Esquema::Fornecedor;
}

bool TCadastro_CliFor::MostraRelatorio() const
{
    // Stricter than the scheme: a partner of type "Ambos" does not qualify.
    return Fornec.active() && Fornec.fieldByName("TIPO").asString().trimmed() == u"Cliente";
}

// ---------------------------------------------------------------- audit

QString TCadastro_CliFor::TextoAuditoria()
{
    auto nomeUsuario = [](const QVariant &codigo) -> QString {
        // A blank user code yields an empty name without a query, as does a missing connection, so
        // the audit text can still be built.
        if (codigo.isNull() || !codigo.isValid() || codigo.toString().trimmed().isEmpty())
            return {};
        if (!ContextoSistema::existe() || !ContextoSistema::atual().sgbd)
            return {};
        Query q(ContextoSistema::atual().sgbd->TransFatura());
        q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), codigo);
        return q.singleValue().toString().trimmed();
    };
    auto valor = [this](const char *campo) { return Fornec.fieldByName(QString::fromLatin1(campo)).value(); };
    auto texto = [this](const char *campo) { return Fornec.fieldByName(QString::fromLatin1(campo)).asString().trimmed(); };
    auto data = [this](const char *campo) {
        const QDateTime d = Fornec.fieldByName(QString::fromLatin1(campo)).asDateTime();
        // A date never filled in gives an empty text.
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
    };
    const QChar cr(u'\r');
    QString s = QStringLiteral("Responsável pela inclusão:") + nomeUsuario(valor("A_CODIGO1")) + u'.' + cr
                + QStringLiteral("Data da Inclusão:") + data("DATAUSER1") + u'.' + cr;
    // The address and version lines appear only when they have a value, whereas the user and date
    // labels are written even if empty.
    if (!texto("IP").isEmpty())
        s += QStringLiteral("Ip da máquina da inclusao:") + texto("IP") + cr;
    if (!texto("VERSAO").isEmpty())
        s += QStringLiteral("Versão na inclusao:") + texto("VERSAO");
    s += QStringLiteral("Responsável pela Ultima Alteração:") + nomeUsuario(valor("USER2")) + u'.' + cr
         + QStringLiteral("Data da Alteração:") + data("DATAUSER2") + cr;
    if (!texto("IP1").isEmpty())
        s += QStringLiteral("Ip da máquina da alteração:") + texto("IP1") + cr;
    if (!texto("VERSAO1").isEmpty())
        s += QStringLiteral("Versão na alteração:") + texto("VERSAO1");
    return s;
}

void TCadastro_CliFor::BotaoAuditoriaClick()
{
    if (!Fornec.active() || Fornec.isEmpty())
        return;
    Prompter::current().information(TextoAuditoria());
}

// Takes its databases from the system context without testing it, so the context and its sgbd must
// exist before this constructor is used.
TCadastro_CliFor::TCadastro_CliFor(QObject *parent)
    : TCadastro_CliFor(ContextoSistema::atual().sgbd->TransZelva(), ContextoSistema::atual().sgbd->Financeiro(),
                       ContextoSistema::atual().sgbd->Contabil(), parent)
{
}
