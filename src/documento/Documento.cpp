/*
 * Moves a header dataset and its line datasets through browsing, adding, editing, cancelling and
 * deleting, all on the header's transaction. Showing a document ends in the virtual abre();
 * Mostra, the navigator's steps and VaiParaUltimo differ in how they settle on the number. No
 * separate mode is stored: editando() and NumeroMostrado() read the header dataset afresh, and the
 * actions test them before they act. ligaAcoes routes the toolbar into these same methods, and
 * Cancelar needs it to have run before it can ask about a refused save.
 */
#include "documento/Documento.h"

#include "base/Prompter.h"
#include "core/FuncoesTexto.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "documento/CongelaDatasets.h"
#include "documento/FuncoesDocumento.h"

Documento::Documento(Dataset &cabecalho, std::vector<Dataset *> linhas, Chave chave, QObject *parent)
    : QObject(parent), m_cabecalho(cabecalho), m_linhas(std::move(linhas)), m_chave(std::move(chave))
{
}

Documento::~Documento() = default;

Transaction &Documento::transacao() const
{
    return m_cabecalho.transaction();
}

std::vector<Dataset *> Documento::datasets() const
{
    std::vector<Dataset *> todos{&m_cabecalho};
    todos.insert(todos.end(), m_linhas.begin(), m_linhas.end());
    return todos;
}

std::optional<qint64> Documento::numeroDaConsulta(const QString &sql, const QVariantMap &params) const
{
    Query q(transacao());
    q.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    const QVariant v = q.singleValue();
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

qint64 Documento::NumeroMostrado() const
{
    // A header being inserted has a current row but no stored number, so it counts as 0 like a
    // closed or empty one.
    if (!m_cabecalho.active() || m_cabecalho.isEmpty() || m_cabecalho.state() == Dataset::State::Insert)
        return 0;
    return InteiroDoCampo(m_cabecalho.fieldByName(m_chave.campo));
}

QString Documento::campoCabecalho(const char *campo) const
{
    if (!m_cabecalho.active() || m_cabecalho.isEmpty())
        return {};
    return m_cabecalho.fieldByName(QLatin1String(campo)).asString().trimmed();
}

qint64 Documento::inteiroCabecalho(const char *campo) const
{
    if (!m_cabecalho.active() || m_cabecalho.isEmpty())
        return 0;
    return InteiroDoCampo(m_cabecalho.fieldByName(QLatin1String(campo)));
}

qint64 Documento::UltimoGerado() const
{
    if (m_chave.generator.isEmpty())
        return 0;
    // GEN_ID with a step of 0 reads the generator without using up a number. Its name is an
    // identifier, which SQL cannot bind as a parameter, so it goes into the text itself.
    return numeroDaConsulta(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(m_chave.generator)).value_or(0);
}

QString Documento::TextoEstado(Dataset::State s)
{
    switch (s) {
    case Dataset::State::Insert: return QStringLiteral("Incluindo...");
    case Dataset::State::Edit: return QStringLiteral("Editando...");
    default: return QStringLiteral("Navegando...");
    }
}

NavegacaoDocumento Documento::navegacao()
{
    NavegacaoDocumento nav(transacao());
    nav.tabela = m_chave.tabela;
    nav.campo = m_chave.campo;
    nav.generator = m_chave.generator;
    // A step's key already passed the filter.
    nav.mostra = [this](qint64 n) {
        // abre() returns nothing, so whether the row was really there is read back from the header
        // afterwards. The lambda holds `this`: the navigator must not outlive the document.
        abre(n);
        return NumeroMostrado() > 0;
    };
    nav.congela = datasets();
    return nav;
}

void Documento::abreDocumento(const QString &parametro, qint64 numero)
{
    // The parameter takes effect on the next open, hence close, set, open. Lines already open are
    // left alone; opening them is needed only the first time.
    m_cabecalho.close();
    m_cabecalho.setParam(parametro, numero);
    m_cabecalho.open();
    for (Dataset *d : m_linhas)
        if (!d->active())
            d->open();
}

bool Documento::Mostra(qint64 numero)
{
    // Asked before anything is closed, so a number that is missing or filtered out leaves the
    // current document on screen.
    if (!navegacao().contem(numero))
        return false;
    CongelaDatasets congela(datasets());
    abre(numero);
    return true;
}

void Documento::VaiParaUltimo()
{
    CongelaDatasets congela(datasets());
    NavegacaoDocumento nav = navegacao();
    std::optional<qint64> ultimo = nav.destino(AcoesCadastro::Ultimo, NumeroMostrado());
    // Without a window the first search had no lower bound to widen, so a second one is made only
    // when there is one.
    if (!ultimo && nav.janelaUltimo > 0) {
        // Nothing within the window below the generator: the highest number there is.
        nav.generator.clear();
        ultimo = nav.destino(AcoesCadastro::Ultimo, 0);
    }
    abre(ultimo.value_or(0));
}

bool Documento::editando() const
{
    return m_cabecalho.isEditing();
}

void Documento::Navega(int tag)
{
    // Runs ahead of the checks below, so a line being edited is posted even when the step itself
    // is then turned down.
    if (politica.gravaLinhaAoNavegar)
        for (Dataset *d : m_linhas)
            if (d->active() && d->isEditing())
                d->post();
    if (tag < 1 || tag > 4 || editando())
        return;
    // Relies on the four navigation actions being consecutive from Primeiro: tag 1 adds 0 and
    // gives Primeiro, tag 4 adds 3 and gives Ultimo.
    const auto acao = AcoesCadastro::Acao(int(AcoesCadastro::Primeiro) + tag - 1);
    if (!navegacao().move(acao, NumeroMostrado()) && acao == AcoesCadastro::Ultimo)
        VaiParaUltimo();
}

void Documento::IrParaCodigo()
{
    if (editando())
        return;
    QString valor;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), valor))
        return;
    // A blank answer gives no number and the command ends quietly; text that is no number is
    // refused inside NumeroDigitado. Zero and negatives are dropped by the test below.
    const std::optional<qint64> n = NumeroDigitado(TiraCaracteresEspeciais(valor));
    if (n && *n > 0)
        IrPara(*n);
}

void Documento::IrPara(qint64 numero)
{
    if (Mostra(numero))
        return;
    Prompter::current().message(tipoNaoEncontrado, textoNaoEncontrado);
    VaiParaUltimo();
}

void Documento::Incluir()
{
    if (editando())
        return;
    if (!m_cabecalho.active())
        abre(0);
    m_cabecalho.append();
}

void Documento::Alterar()
{
    if (!editando() && m_cabecalho.active() && !m_cabecalho.isEmpty())
        m_cabecalho.edit();
}

void Documento::Gravar()
{
    if (!editando())
        return;
    // Called while the header is still in edit, so an override can fill fields that go out with
    // this post, or refuse before anything is stored.
    antesDeGravar();
    m_cabecalho.post();
}

void Documento::Cancelar()
{
    const std::vector<Dataset *> &linhas = politica.ordemCancela.empty() ? m_linhas : politica.ordemCancela;
    switch (politica.cancela) {
    case Politica::Cancela::Tudo:
        for (Dataset *d : linhas)
            if (d->isEditing())
                d->cancel();
        break;
    case Politica::Cancela::MaisInterno:
        // One level per call: with lines A and B both in edit, the first cancel undoes A, the
        // second B and the third the header. Returning here also skips the landing, so the
        // document shown does not move.
        for (Dataset *d : linhas)
            if (d->isEditing()) {
                d->cancel();
                return;
            }
        // With nothing in edit at all, cancel does not move to another document.
        if (!m_cabecalho.isEditing())
            return;
        break;
    case Politica::Cancela::Cabecalho:
        break;
    }
    // Read before the cancel below, which ends the Insert state and would make a new header look
    // like a stored one.
    const bool novo = m_cabecalho.state() == Dataset::State::Insert;
    // A save refused as changed on another workstation told the user to cancel to see what is
    // stored: the document is read again and stays shown, wherever a cancel lands otherwise.
    const qint64 editado = novo ? 0 : NumeroMostrado();
    // The order of the tests matters: esqueceRecusa() is reached only for a stored document with a
    // toolbar wired, so cancelling a new header does not call it.
    const bool mostraGravado = editado > 0 && m_acoes && m_acoes->esqueceRecusa();
    if (m_cabecalho.isEditing()) {
        m_cabecalho.cancel();
        depoisDeCancelarCabecalho(novo);
    }
    // If the document is gone or no longer passes the filter, Mostra gives false and the policy's
    // destination applies after all.
    if (mostraGravado && Mostra(editado))
        return;
    switch (politica.destino) {
    case Politica::Destino::Ultimo:
        VaiParaUltimo();
        break;
    case Politica::Destino::Fica:
        break;
    case Politica::Destino::UltimoSeNovo:
        if (novo)
            VaiParaUltimo();
        break;
    case Politica::Destino::Gerado: {
        // Whoever's it is: the filter is not asked.
        NavegacaoDocumento todos(transacao());
        todos.tabela = m_chave.tabela;
        todos.campo = m_chave.campo;
        const qint64 gerado = UltimoGerado();
        // A generator's number may have no row, since numbers given out are not taken back by a
        // rollback. It is therefore looked up before being opened.
        if (todos.contem(gerado))
            abre(gerado);
        else
            VaiParaUltimo();
        break;
    }
    }
}

bool Documento::EntraNasLinhas()
{
    if (politica.gravaCabecalhoNasLinhas && editando())
        Gravar();
    // Tested again after Gravar: where the policy does not save, a header still in edit answers
    // false and the caller must not enter the lines.
    return !editando();
}

void Documento::Excluir()
{
    if (editando() || NumeroMostrado() == 0)
        return;
    // The buttons offered and the answer compared below both hang on exclusaoSimNao and must
    // change together; any other answer leaves the document alone.
    const Prompter::Buttons botoes = exclusaoSimNao ? Prompter::Yes | Prompter::No : Prompter::Ok | Prompter::Cancel;
    if (Prompter::current().message(Prompter::Kind::Confirmation, perguntaExclusao, botoes)
        != (exclusaoSimNao ? Prompter::mrYes : Prompter::mrOk))
        return;
    // The order is the protection: an exception from the check or from the delete skips what
    // follows, so the screen moves on only after a delete that succeeded.
    antesDeExcluir();
    apaga();
    depoisDeExcluir();
}

void Documento::apaga()
{
    m_cabecalho.remove();
}

AcoesCadastro *Documento::criaAcoes(const QString &programa, bool imprimeComInclusao)
{
    auto *acoes = new AcoesCadastro(m_cabecalho, this);
    AcoesCadastro::Direitos direitos = DireitosDoPrograma(programa);
    if (imprimeComInclusao)
        direitos.PodeImprimir = direitos.PodeIncluir;
    acoes->setDireitos(direitos);
    ligaAcoes(*acoes);
    return acoes;
}

void Documento::ligaAcoes(AcoesCadastro &acoes)
{
    m_acoes = &acoes;
    // The inverse of the sum in Navega: Primeiro becomes tag 1 and the action after it tag 2.
    // These lambdas call virtual methods, so a screen's override is what the button runs.
    acoes.navegacao = [this](AcoesCadastro::Acao a) { Navega(int(a) - int(AcoesCadastro::Primeiro) + 1); };
    acoes.incluir = [this] { Incluir(); };
    acoes.alterar = [this] { Alterar(); };
    acoes.gravar = [this] { Gravar(); };
    acoes.cancelar = [this] { Cancelar(); };
    acoes.excluirRegistro = [this] { Excluir(); };
    acoes.buscaCodigo = [this] { IrParaCodigo(); };
}
