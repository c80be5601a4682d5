/*
 * Takes the program from its command line to a logged-in user, and out again. FormCreate() fills
 * the context and opens the settings files, FormShow() finds the company row and the stock's
 * settings, FormActivate() runs the login and what follows it, and FormCloseQuery() stamps the
 * exit time and drops connections. Later stages read what earlier ones left in ContextoSistema, so
 * they must run in that order. Display values gather in m_tela, and mudou() tells the window to
 * read them again. Failures of the first show and of the login request the end of the run and
 * leave as SilentAbort.
 */
#include "shell/TPrincipal.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/TextosPadrao.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "documento/SaldoDocumento.h"
#include "shell/ConfiguracaoRegional.h"
#include "shell/EnderecoLocal.h"
#include "shell/Fabricante.h"
#include "base/Prompter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString Main = QStringLiteral("main");

// The condition line of the central module's Empresas and LogEntrada statements.
constexpr int LinhaCondicao = 1;

// Both tests are needed. "-3" and "+3" convert to int but fail the pattern, while "99999999999"
// matches the pattern but overflows int. An empty text fails both.
bool numeroInteiro(const QString &texto)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    bool ok = false;
    texto.toInt(&ok);
    return ok && digitos.match(texto).hasMatch();
}

} // namespace

TPrincipal::TPrincipal(ContextoSistema &ctx, QStringList argumentos, RecursoVersao versao, QObject *parent)
    : QObject(parent),
      terminal(NomeClienteTerminal::doSistema()),
      EnderecoLocal(EnderecoIPLocal),
      m_ctx(ctx),
      m_argumentos(std::move(argumentos)),
      m_versao(std::move(versao))
{
}

TPrincipal::~TPrincipal() = default;

TSGBD &TPrincipal::sgbd() const
{
    // A missing module becomes a DataError instead of a null dereference, so the try blocks of the
    // callers can handle it like other failures.
    if (!m_ctx.sgbd)
        throw DataError(QStringLiteral("O módulo de conexões não foi criado"));
    return *m_ctx.sgbd;
}

TDados &TPrincipal::dados() const
{
    // Looked up at each use and not kept from construction, because the data module is created
    // after this object.
    if (!m_ctx.dados)
        throw DataError(QStringLiteral("O módulo de dados não foi criado"));
    return *m_ctx.dados;
}

QString TPrincipal::figura(const QString &arquivo) const
{
    // A missing file gives an empty string, which the window takes as "no picture" and then keeps
    // the icon or plain band it already has.
    const QString caminho = QDir(m_ctx.pastaPrograma).filePath(QStringLiteral("figuras/") + arquivo);
    return QFileInfo::exists(caminho) ? caminho : QString();
}

QString TPrincipal::TituloInicial() const
{
    // The name comes from section "estoque" under a key made of the word and the number: stock "1"
    // reads "estoque1". While no settings file is open the name is empty and the title ends at the
    // hyphen.
    const QString nome = m_ctx.IniConfig()
                             ? m_ctx.IniConfig()->readString(QStringLiteral("estoque"),
                                                             QStringLiteral("estoque") + m_ctx.EstoqueAtual)
                             : QString();
    return QStringLiteral("Controle de Estoque - ") + m_ctx.EstoqueAtual + u'-' + nome;
}

// ---------------------------------------------------------------- creation

void TPrincipal::FormCreate()
{
    m_ctx.EnderecoAjuda = Fabricante::EnderecoAjuda;
    m_tela.LabelSite = Fabricante::Site;
    m_tela.LabelCopyRight = Fabricante::Credito;

    m_tela.PanelAtalhoCor = Cor::deBGR(11565340);
    corprincipal = Cor::deBGR(0x800000);
    corsecundaria = Cor::deBGR(15780518);
    m_tela.PanelTopo1Cor = corsecundaria;
    m_ctx.NomeAplicativo = QStringLiteral("TARNISCO");
    m_ctx.NomeEmpresa = Fabricante::Nome;
    m_ctx.telefone = Fabricante::Telefone;
    m_ctx.endereco = Fabricante::Endereco;
    m_ctx.emailcoorporativo = Fabricante::Email;
    m_ctx.sitecoorporativo = Fabricante::Site;
    m_ctx.SistemaAtual = QStringLiteral("estoque");
    // FormShow() and FormActivate() return at once unless this is true.
    m_ctx.PrimeiraAtivacao = true;

    verificaArgumento();

    TraduzMensagensVCL();

    // Without a version resource the credit line gets no suffix and VersaoSistema is just
    // "Estoque-".
    const QString versao = m_versao.valor(QStringLiteral("Fileversion")).value_or(QString());
    if (m_versao.existe())
        m_tela.LabelCopyRight += QStringLiteral(" - Versão: ") + versao;
    m_ctx.VersaoSistema = QStringLiteral("Estoque-") + versao;

    // Must come before leEnderecoMaquina(), which uses the settings without testing for null, and
    // before the title, which looks up the stock's name there.
    abreArquivosIni();

    ConfiguracaoRegional::Aplica();

    m_tela.FiguraBotaoMensagens = figura(QStringLiteral("leremail.bmp"));
    m_tela.FiguraCasa = figura(QStringLiteral("casa.bmp"));
    m_tela.FiguraOpcao05x = figura(QStringLiteral("Pesquisa.bmp"));

    // An address already in the context is kept.
    if (m_ctx.IPMaquina.isEmpty())
        leEnderecoMaquina();

    // Set before TituloInicial(), which builds the title from it. value(0) gives an empty string
    // when there is no argument.
    m_ctx.EstoqueAtual = m_argumentos.value(0);
    m_tela.LabelTopo = TituloInicial();
    emit mudou();
}

// A stock number that is not a whole number would reach the database as text pasted into SQL
// and fail there; it is refused like a missing one.
void TPrincipal::verificaArgumento()
{
    if (numeroInteiro(m_argumentos.value(0)))
        return;
    Prompter::current().error(
        QStringLiteral("Você deve selecionar uma unidade de estoque.\rCaso você esteja chamando o programa "
                       "externamente voce deve especificar um parametro"));
    // This asks for the end but throws nothing: FormCreate() carries on, so its caller has to look
    // at encerramentoPedido afterwards.
    m_ctx.pedirEncerramento();
}

void TPrincipal::abreArquivosIni()
{
    // The user settings start as user.ini. If that file has terminal=1, they are replaced by a
    // file named after the terminal client, in the same folder: client "SALA2" reads SALA2.ini.
    // When the name or the file is missing, user.ini stays in use.
    const QDir pasta(m_ctx.pastaPrograma);
    m_ctx.setIniConfig(std::make_unique<IniFile>(pasta.filePath(QStringLiteral("config.ini"))));
    m_ctx.setIniUsuario(std::make_unique<IniFile>(pasta.filePath(QStringLiteral("user.ini"))));

    if (m_ctx.IniUsuario()->readString(Main, QStringLiteral("terminal")) != u"1")
        return;
    const std::optional<QString> cliente = terminal ? terminal->nome() : std::nullopt;
    // No value means the name could not be read, which the user is told. An empty name, tested
    // below, passes silently.
    if (!cliente) {
        Prompter::current().warning(QStringLiteral("Erro - Não oconseguir acessar o registro do Windows "));
        return;
    }
    if (cliente->isEmpty())
        return;
    const QString arquivo = pasta.filePath(*cliente + QStringLiteral(".ini"));
    if (QFileInfo::exists(arquivo))
        m_ctx.setIniUsuario(std::make_unique<IniFile>(arquivo));
}

void TPrincipal::leEnderecoMaquina()
{
    // The value is put in upper case first, so "sim" and "Sim" also skip the lookup and give the
    // loopback address.
    const QString semInternet =
        m_ctx.IniConfig()->readString(Main, QStringLiteral("seminternet"), QStringLiteral("0")).toUpper();
    if (semInternet == u"SIM") {
        m_ctx.IPMaquina = QStringLiteral("127.0.0.1");
        return;
    }
    try {
        if (EnderecoLocal)
            m_ctx.IPMaquina = EnderecoLocal();
    } catch (...) {
        // A failed lookup leaves the address empty and does not stop the start.
        m_ctx.IPMaquina.clear();
    }
}

// ---------------------------------------------------------------- first show

void TPrincipal::FormShow()
{
    if (!m_ctx.PrimeiraAtivacao)
        return;
    try {
        primeiroShow();
    } catch (...) {
        falhaAntesDoLogin(std::current_exception());
    }
}

// Whatever stops the start before a user has logged in ends the run once the user has read
// why: a main window left open without a login would give its menus to anyone.
void TPrincipal::falhaAntesDoLogin(std::exception_ptr erro)
{
    ControleDeErroException(erro);
    m_ctx.pedirEncerramento();
    // Leaves FormShow() or FormActivate() altogether, so neither goes on past the step that
    // failed.
    throw SilentAbort();
}

void TPrincipal::primeiroShow()
{
    // Order matters in this method: the stock row supplies the tax number that filters Empresas,
    // so that row is read before selecionaEmpresa(), and selecionaEmpresa() runs before the loop
    // that opens the datasets still closed.
    QString bdpedido;
    LeParametroEmpresa(m_ctx, QStringLiteral("bdpedido"), bdpedido);
    if (!bdpedido.isEmpty())
        m_tela.SolicitacoesExternaHabilitada = true;

    TDados &d = dados();
    // leSaldoNegativo() uses this same query object, so the values are copied out and the query
    // closed before going on.
    Query &pesquisa = d.PesquisaGeralZelva();
    pesquisa.close();
    pesquisa.setSql(QStringLiteral("SELECT A_NOME, CNPJ FROM estoque WHERE estoque = :ESTOQUE"));
    pesquisa.setParam(QStringLiteral("ESTOQUE"), m_ctx.EstoqueAtual.toInt());
    pesquisa.open();
    // With no stock row this is empty, and selecionaEmpresa() falls back to the number in
    // config.ini.
    const QString cnpjEstoque = pesquisa.eof() ? QString() : pesquisa.fieldByName("CNPJ").asString().trimmed();
    m_nomeEstoque = pesquisa.eof() ? QString() : pesquisa.fieldByName("A_NOME").asString();
    pesquisa.close();

    selecionaEmpresa(cnpjEstoque);

    // Empresas was already opened by selecionaEmpresa(), so the active() test leaves its filtered
    // row alone.
    for (Dataset *ds : {&d.Empresas(), &d.Acesso(), &d.Programa(), &d.Vendedor()}) {
        if (!ds->active())
            ds->open();
    }

    // Stock 1 keeps the toolbar colour set in FormCreate().
    if (m_ctx.EstoqueAtual != u"1")
        leCorDoEstoque();

    leSaldoNegativo();

    m_tela.PanelTopo1Cor = d.CorDBGridTit;
    m_tela.CaptionInventario = QStringLiteral("Posição do Estoque");

    m_tela.LabelTopo = QStringLiteral("Controle de Estoque - ") + m_ctx.EstoqueAtual + u' ' + m_nomeEstoque;
    m_tela.FiguraBarra = figura(QStringLiteral("BarraPrincipal") + m_ctx.EstoqueAtual + QStringLiteral(".bmp"));
    // The title colour has to read on the band. Over a picture it is black for stocks 2 and 3 and
    // yellow for others; without one it is white for stock 1 and black for others. Stock 5 gets
    // yellow with BarraPrincipal5.bmp present and black without it.
    if (!m_tela.FiguraBarra.isEmpty()) {
        const bool escuro = m_ctx.EstoqueAtual == u"2" || m_ctx.EstoqueAtual == u"3";
        m_tela.LabelTopoCor = escuro ? Cor::deRGB(0, 0, 0) : Cor::deRGB(255, 255, 0);
    } else {
        m_tela.LabelTopoCor = m_ctx.EstoqueAtual == u"1" ? Cor::deRGB(255, 255, 255) : Cor::deRGB(0, 0, 0);
    }
    m_tela.Label1Cor = Cor::deRGB(255, 255, 255);
    emit mudou();
}

// The tax numbers are bound to the statement, not pasted into its text.
void TPrincipal::selecionaEmpresa(const QString &cnpjEstoque)
{
    Dataset &empresas = dados().Empresas();
    const QString cnpjConfig = m_ctx.IniConfig()->readString(Main, QStringLiteral("cnpj"));
    // The stock's own number wins over the installation's. When both are empty the condition line
    // of the statement stays as it was.
    const QString cnpj = !cnpjEstoque.isEmpty() ? cnpjEstoque : cnpjConfig;

    empresas.close();
    if (!cnpj.isEmpty()) {
        // The index counts from zero, so this replaces the statement's second line. The new line
        // introduces :CNPJ, which is bound right after.
        empresas.selectSql()[LinhaCondicao] = QStringLiteral("WHERE CNPJ = :CNPJ");
        empresas.setParam(QStringLiteral("CNPJ"), cnpj);
    }
    empresas.open();

    // Needs the row opened above. For a stock without its own number the caption waits for
    // FormActivate().
    if (!cnpjEstoque.isEmpty())
        m_tela.Caption = QStringLiteral("Sistema de Estoque - ") + empresas.fieldByName("RAZAOSOCIAL").asString();
}

void TPrincipal::leCorDoEstoque()
{
    try {
        Dataset &estoque = dados().Estoque();
        if (!estoque.active())
            estoque.open();
        if (!estoque.locate(QStringLiteral("ESTOQUE"), m_ctx.EstoqueAtual.toInt()))
            return;
        // COR is read as text: blank or non-numeric content leaves ok false and the colour
        // unchanged.
        bool ok = false;
        const qlonglong cor = estoque.fieldByName("COR").asString().trimmed().toLongLong(&ok);
        if (ok)
            m_tela.PanelAtalhoCor = Cor::deBGR(quint32(cor));
    } catch (...) {
        // The toolbar keeps its colour.
    }
}

void TPrincipal::leSaldoNegativo()
{
    Query &pesquisa = dados().PesquisaGeralZelva();
    pesquisa.close();
    pesquisa.setSql(QStringLiteral("select saldonegativo from estoque where estoque = :ESTOQUE"));
    pesquisa.setParam(QStringLiteral("ESTOQUE"), m_ctx.EstoqueAtual.toInt());
    pesquisa.open();
    // A missing row gives an invalid QVariant, and RecusaNegativo() then has the installation's
    // setting, "S" by default, to decide with. Its answer is about refusing, so true is stored as
    // "N".
    const QVariant doEstoque = pesquisa.eof() ? QVariant() : pesquisa.fieldByName("SALDONEGATIVO").value();
    pesquisa.close();
    const QString daInstalacao = m_ctx.IniConfig()->readString(Main, QStringLiteral("saldonegativo"), QStringLiteral("S"));
    m_ctx.AceitaSaldoNegativo =
        SaldoDocumento::RecusaNegativo(doEstoque, daInstalacao) ? QStringLiteral("N") : QStringLiteral("S");
}

// ---------------------------------------------------------------- first activation

void TPrincipal::FormActivate()
{
    if (!m_ctx.PrimeiraAtivacao || m_ativacaoFeita || m_ctx.encerramentoPedido)
        return;
    // Raised before the login dialog opens, so another activation arriving meanwhile cannot start
    // a second login. It also means a failed attempt is not repeated.
    m_ativacaoFeita = true;

    bool logou = false;
    try {
        TDados &d = dados();
        emit maximizar();
        m_tela.Caption =
            QStringLiteral("Sistema de Estoque - ") + d.Empresas().fieldByName("RAZAOSOCIAL").asString();
        emit mudou();
        if (!MostraLogin)
            return;
        logou = MostraLogin();
    } catch (const SilentAbort &) {
        // A SilentAbort carries no message for the user, so it is passed on without going through
        // falhaAntesDoLogin(), which would report it.
        m_ctx.pedirEncerramento();
        throw;
    } catch (...) {
        falhaAntesDoLogin(std::current_exception());
    }

    if (!logou) {
        sgbd().Fatura().disconnect();
        sgbd().Zelva().disconnect();
        m_ctx.pedirEncerramento();
        throw SilentAbort();
    }

    // From here on the user is logged in and exceptions go to the caller as they are, without
    // requesting the end of the run. A step whose function was not set is skipped.
    TDados &d = dados();
    Dataset &vendedor = d.Vendedor();
    if (vendedor.fieldByName("SOLICITASENHA").asString() == u"S" && MostraAlteraSenha)
        MostraAlteraSenha();

    // The mail query runs only while Classe is closed, because the first test cuts the condition
    // short.
    if (!d.Classe().active() && temCartasNaoLidas(vendedor.fieldByName("CODIGO").asInteger())
        && MostraCartas)
        MostraCartas();

    if (IniciaPerfil)
        IniciaPerfil();
}

bool TPrincipal::temCartasNaoLidas(int usuario)
{
    // The NULL test is separate because LIDA<>'S' is not true for NULL in SQL. The inner join
    // drops letters whose sender has no row in USUARIOS. One row is enough for the answer, so
    // nothing is counted.
    Query q(sgbd().TransFatura());
    q.setSql(QStringLiteral("SELECT Carta.LIDA FROM CARTA Carta\n"
                            "INNER JOIN USUARIOS Usuarios ON (USUARIOS.CODIGO=Carta.DE)\n"
                            "WHERE Carta.PARA = :PARA AND (Carta.LIDA<>'S' OR (Carta.LIDA IS NULL))"));
    q.setParam(QStringLiteral("PARA"), usuario);
    q.open();
    return !q.eof();
}

// ---------------------------------------------------------------- closing

bool TPrincipal::FormCloseQuery()
{
    // After a final connection error the window closes at once, with no question and no attempt to
    // write to the database.
    if (m_ctx.sgbd && m_ctx.sgbd->ErroFinal)
        return true;
    if (!m_semPergunta && !Prompter::current().confirm(QStringLiteral("Você gostaria realmente de Sair do Sistema?")))
        return false;

    try {
        TDados &d = dados();
        Dataset &log = d.LogEntrada();
        log.close();
        // Narrows the log to the row of this run's login, so the exit time cannot land on another
        // one.
        log.selectSql()[LinhaCondicao] = QStringLiteral("WHERE INDICE = :INDICE");
        log.setParam(QStringLiteral("INDICE"), m_ctx.xxLogUsuario);
        log.open();
        // A run without a login row has nothing to close.
        if (!log.isEmpty()) {
            log.edit();
            log.fieldByName("SAIDA").setAsDateTime(QDateTime::currentDateTime());
            log.post();
        }
        d.Vendedor().close();
        TSGBD &s = sgbd();
        s.Fatura().disconnect();
        // CEP() and Imagens() may return null, unlike the reference from Fatura().
        if (Database *cep = s.CEP())
            cep->disconnect();
        if (Database *imagens = s.Imagens())
            imagens->disconnect();
    } catch (...) {
        // Leaving must not be stopped by the login record.
    }
    return true;
}

// ---------------------------------------------------------------- toolbar

int TPrincipal::SpeedButton13Click(const QList<JanelaFilha> &filhas)
{
    if (filhas.isEmpty()) {
        Prompter::current().warning(QStringLiteral("Não existe tela anterior a essa"));
        return -1;
    }
    // The list is front first, so the last entry is the window furthest back. Help is passed over
    // if another exists: with [A, B, help] index 2 becomes 1 and B is returned. Help alone is
    // still returned, at index 0.
    int indice = int(filhas.size()) - 1;
    if (filhas.at(indice).ajuda && indice > 0)
        --indice;
    setLabelTopo(filhas.at(indice).caption);
    return indice;
}

int TPrincipal::CasaClick(const QList<JanelaFilha> &filhas)
{
    // With no child the panel is not toggled, since hiding it would uncover an empty area.
    if (filhas.isEmpty())
        return -1;
    int indice = -1;
    const bool existeAjuda = std::any_of(filhas.cbegin(), filhas.cend(), [](const JanelaFilha &f) { return f.ajuda; });
    // Reads the panel's state before it is flipped below: a child is chosen just when the panel is
    // about to give way. With help last in [A, B, help] the result is 1; with help elsewhere it is
    // 0; help alone gives 1, past the end, and so -1.
    if (existeAjuda && m_tela.PanelPrincipalVisivel) {
        indice = filhas.last().ajuda ? 1 : 0;
        if (indice >= filhas.size())
            indice = -1;
    }
    m_tela.PanelPrincipalVisivel = !m_tela.PanelPrincipalVisivel;
    m_tela.LabelTopo = TituloInicial();
    emit mudou();
    return indice;
}

QString TPrincipal::TextoInformacoesCampo(const InformacaoCampo &campo)
{
    // Lines are separated by a bare carriage return. Field "Codigo" of "Produtos" gives "NOME DO
    // CAMPO:CODIGO" and then "Tabela:PRODUTOS", where the label keeps its case.
    QString texto = QStringLiteral("INFORMAÇÕES SOBRE O CAMPO\r\r");
    texto += (QStringLiteral("Nome do Campo:") + campo.campo).toUpper() + u'\r';
    texto += QStringLiteral("Tabela:") + campo.tabela.toUpper() + u'\r';
    texto += (campo.obrigatorio ? QStringLiteral("Campo Obrigatório") : QStringLiteral("Campo não Obrigatório")).toUpper();
    if (campo.lookup) {
        texto += QStringLiteral("\r\r");
        texto += (QStringLiteral("O valor do campo acima vem do campo ") + campo.campoChave).toUpper() + u'\r';
        texto += (QStringLiteral("que esta na Tabela ") + campo.tabelaLista).toUpper();
    }
    return texto;
}

void TPrincipal::Action1Execute(const std::optional<InformacaoCampo> &campo)
{
    if (campo)
        Prompter::current().information(TextoInformacoesCampo(*campo));
}

// ---------------------------------------------------------------- state

void TPrincipal::setLabelTopo(const QString &texto)
{
    // This setter and those below emit mudou() even when the value is unchanged, and each emission
    // makes the window apply the whole state again.
    m_tela.LabelTopo = texto;
    emit mudou();
}

void TPrincipal::setPanelPrincipalVisivel(bool visivel)
{
    m_tela.PanelPrincipalVisivel = visivel;
    emit mudou();
}

void TPrincipal::setUsuario(const QString &codigo, const QString &nome)
{
    m_tela.w_Usuario = codigo;
    m_tela.w_UsuarioNome = u' ' + nome;
    emit mudou();
}

void TPrincipal::setArquivos(const QString &texto)
{
    m_tela.w_Arquivos = texto;
    emit mudou();
}

void TPrincipal::setLabelCopyRight(const QString &texto)
{
    m_tela.LabelCopyRight = texto;
    emit mudou();
}
