/*
 * Edits the company records, with lookups and a small activity table beside them, and fetches an
 * access token from a web service. The constructor builds the datasets and hangs the rules on
 * their events, so field clean-up, the edit right and the reopening after a post apply whichever
 * method starts them. Commands pass through habilitado() and executa(), which end by emitting
 * estadoMudou. The report colours live outside the dataset: leCoresRelatorio() loads them from the
 * current row and salvar() writes them back just before the post. FormActivate() reads the user's
 * right again and reloads the data unless an edit is open.
 */
#include "shell/TEmpresa.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/CredencialConfig.h"
#include "core/HttpCliente.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "ui/AcoesCadastro.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <iterator>

namespace {

const QString semDireitoEditar = QStringLiteral("Usuário não tem acesso para editar.");

// Plain colours with a name; the others are written in hexadecimal.
struct NomeCor {
    // The value is in blue-green-red order, with red in the lowest byte: 0x0000FF is clRed and
    // 0xFF0000 is clBlue.
    const char *nome;
    quint32 bgr;
};
constexpr NomeCor NomesCores[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x000080}, {"clGreen", 0x008000},      {"clOlive", 0x008080},
    {"clNavy", 0x800000},   {"clPurple", 0x800080}, {"clTeal", 0x808000},       {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},    {"clLime", 0x00FF00},       {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},      {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
};

// Callers test ContextoSistema::existe() first, because the object can also be built without a
// context.
ContextoSistema &ctx()
{
    return ContextoSistema::atual();
}

// Keeps the digits in their order: "01310-100" becomes "01310100". Text without a digit, such as
// an empty mask, becomes a null value instead of an empty string; a null input comes back
// unchanged.
QVariant soDigitos(const QVariant &v)
{
    if (!v.isValid())
        return v;
    QString d;
    for (QChar c : v.toString())
        if (c.isDigit())
            d += c;
    return d.isEmpty() ? QVariant() : QVariant(d);
}

// Masked fields keep only their digits; "UF" its first two characters.
void EmpresaBeforePost(Dataset &ds)
{
    for (const char *campo : {"CEP", "TELEFONE", "FAX"}) {
        Field &f = ds.fieldByName(QString::fromLatin1(campo));
        const QVariant digitos = soDigitos(f.value());
        // The field is written only when the clean-up changes something, so a value already made
        // of digits is left untouched.
        if (digitos != f.value())
            f.setValue(digitos);
    }
    Field &uf = ds.fieldByName("UF");
    if (!uf.isNull() && uf.asString() != TEmpresa::SiglaUF(uf.asString()))
        uf.setAsString(TEmpresa::SiglaUF(uf.asString()));
}

} // namespace

// Opens a read-only field for one write and locks it again, also when setValue throws. The field
// ends read-only whatever it was before, so use this only on fields meant to stay locked.
void EscreveCampoProtegido(Field &campo, const QVariant &valor)
{
    campo.setReadOnly(false);
    try {
        campo.setValue(valor);
    } catch (...) {
        campo.setReadOnly(true);
        throw;
    }
    campo.setReadOnly(true);
}

TEmpresa::TEmpresa(TSGBD &sgbd, QObject *parent)
    : QObject(parent), Empresa(sgbd.TransFatura(), this), Logradouro(sgbd.TransFatura(), this),
      Parametros(sgbd.TransFatura(), this), m_sgbd(sgbd)
{
    Empresa.setObjectName(QStringLiteral("Empresa"));
    Empresa.setTable(QStringLiteral("EMPRESAS"), QStringLiteral("RAZAOSOCIAL"));
    Empresa.setSelectSql(QStringLiteral("select * from EMPRESAS"));
    Empresa.addField(QStringLiteral("RAZAOSOCIAL")).setReadOnly(true);
    Empresa.addField(QStringLiteral("CNPJ")).setReadOnly(true);
    Empresa.addField(QStringLiteral("TOKEN")).setReadOnly(true);
    Empresa.setCommitAfterPost(true);
    // Runs for every Empresa.edit(), whoever calls it. SilentAbort stops the edit after the
    // warning has been shown. PegaToken() raises m_semGuarda around its own edit() to pass here
    // without the right.
    Empresa.beforeEdit.add(this, [this](Dataset &) {
        if (!m_podeAlterar && !m_semGuarda) {
            Prompter::current().warning(semDireitoEditar);
            throw SilentAbort();
        }
    });
    Empresa.beforePost.add(this, [](Dataset &ds) { EmpresaBeforePost(ds); });
    // RAZAOSOCIAL is read-only in this dataset, so it still identifies the posted row after the
    // reopening. The shared company dataset is refreshed afterwards so that the rest of the
    // program sees the change.
    Empresa.afterPost.add(this, [this](Dataset &ds) {
        reabreNaLinha(ds, QStringLiteral("RAZAOSOCIAL"));
        reabreCompartilhada();
    });
    connect(&Empresa, &Dataset::stateChanged, this, &TEmpresa::estadoMudou);

    Logradouro.setObjectName(QStringLiteral("Logradouro"));
    Logradouro.setSelectSql(QStringLiteral("select CODIGO, descricao from tiss11\norder by descricao"));
    Logradouro.setReadOnly(true);

    // Without a financial transaction m_atividades stays null, and the activity methods below then
    // do nothing.
    if (Transaction *fin = sgbd.TransFinanceiro()) {
        m_atividades = std::make_unique<Dataset>(*fin);
        Dataset &a = *m_atividades;
        a.setObjectName(QStringLiteral("Atividades"));
        a.setTable(QStringLiteral("CNES_EMPRESA"), QStringLiteral("CODIGO"));
        a.setSelectSql(QStringLiteral("SELECT * FROM CNES_EMPRESA"));
        a.setGenerator(QStringLiteral("INDICE"), QStringLiteral("GEN_CNES_EMPRESA"));
        a.addField(QStringLiteral("CODIGO")).setRequired(true);
        a.fieldByName("CODIGO").setDisplayLabel(QStringLiteral("Codigo"));
        a.addField(QStringLiteral("DESCRICAO")).setRequired(true);
        a.fieldByName("DESCRICAO").setDisplayLabel(QStringLiteral("Descrição"));
        a.addField(QStringLiteral("TIPO")).setDisplayLabel(QStringLiteral("Tipo"));
        a.setCommitAfterPost(true);
        // The code is reduced to its digits before it is stored, so "86.10-1" is posted as
        // "86101".
        a.beforePost.add(this, [](Dataset &ds) {
            Field &codigo = ds.fieldByName("CODIGO");
            const QVariant digitos = soDigitos(codigo.value());
            if (digitos != codigo.value())
                codigo.setValue(digitos);
        });
        a.afterPost.add(this, [this](Dataset &ds) { reabreNaLinha(ds, QStringLiteral("CODIGO")); });
        // The position is read before close() and used after the reopening, so the cursor stays
        // near the deleted row instead of jumping to the top. Positions up to 1 need no move.
        a.afterDelete.add(this, [this](Dataset &ds) {
            const int posicao = ds.recNo();
            ds.close();
            ds.open();
            if (posicao > 1)
                ds.setRecNo(posicao);
        });
    }

    if (ContextoSistema::existe()) {
        if (const IniFile *config = ctx().IniConfig()) {
            enderecoToken = config->readString(QStringLiteral("tokenacesso"), QStringLiteral("endereco"));
            // The current usuarioToken is passed as the default, so a configuration without that
            // key keeps it.
            usuarioToken = config->readString(QStringLiteral("tokenacesso"), QStringLiteral("usuario"), usuarioToken);
            senhaToken = LeCredencialConfig(*config, QStringLiteral("tokenacesso"), QStringLiteral("senha"));
        }
    }

    iniciaParametros();
    // Sets the right already at construction, so commands used before the first FormActivate() are
    // judged correctly. Without a context m_podeAlterar keeps its initial value.
    if (ContextoSistema::existe())
        m_podeAlterar = DireitosDoPrograma(programa()).PodeAlterar;
}

TEmpresa::~TEmpresa() = default;

// Reopens the dataset and returns to the same record. The key value must be read before close(),
// while the row is still current. A null key skips the search.
void TEmpresa::reabreNaLinha(Dataset &ds, const QString &chave)
{
    const QVariant valor = ds.fieldByName(chave).value();
    ds.close();
    ds.open();
    if (valor.isValid())
        ds.locate(chave, valor);
}

void TEmpresa::reabreCompartilhada()
{
    if (!ContextoSistema::existe() || !ctx().dados)
        return;
    Dataset &empresas = ctx().dados->Empresas();
    // A closed dataset is left closed, and one being edited elsewhere is left alone so that the
    // refresh does not disturb that edit.
    if (empresas.active() && !empresas.isEditing())
        empresas.refresh();
}

void TEmpresa::reabreEmpresa(bool primeiraLinha)
{
    Empresa.close();
    Empresa.open();
    if (primeiraLinha)
        Empresa.first();
}

// The colours are stored as decimal text: "255" gives 255. Empty or non-numeric text leaves the
// value already in memory, so each conversion is checked before it is assigned.
void TEmpresa::leCoresRelatorio()
{
    bool ok = false;
    const QString relatorio = Empresa.fieldByName("CORRELATORIO").asString().trimmed();
    if (!relatorio.isEmpty()) {
        const qint64 v = relatorio.toLongLong(&ok);
        if (ok)
            CorRelatorio = v;
    }
    const QString listras = Empresa.fieldByName("CORRELATORIO1").asString().trimmed();
    if (!listras.isEmpty()) {
        const qint64 v = listras.toLongLong(&ok);
        if (ok)
            CorListras = v;
    }
}

void TEmpresa::FormActivate()
{
    m_podeAlterar = DireitosDoPrograma(programa()).PodeAlterar;
    // Reopening would lose an edit in progress, so when the window is activated again in the
    // middle of one, only the right is refreshed.
    if (!Empresa.isEditing()) {
        reabreEmpresa(true);
        Logradouro.close();
        Logradouro.open();
        leCoresRelatorio();
    }
    emit estadoMudou();
}

// Salvar and Cancelar ask only for an open edit, not for the right, which was checked when the
// edit began. Editar needs an existing row in browse state.
bool TEmpresa::habilitado(Comando c) const
{
    switch (c) {
    case Editar:
        return Empresa.state() == Dataset::State::Browse && !Empresa.isEmpty() && m_podeAlterar;
    case Salvar:
    case Cancelar:
        return Empresa.isEditing();
    case Anterior:
    case Proximo:
        return Empresa.active();
    }
    return false;
}

void TEmpresa::executa(Comando c)
{
    // The state is tested again here, so a command that arrives while it is disabled is ignored.
    if (!habilitado(c))
        return;
    switch (c) {
    case Editar:
        Empresa.edit();
        break;
    case Salvar:
        salvar();
        break;
    case Cancelar:
        cancelar();
        break;
    case Anterior:
        // A pending edit is settled before the cursor leaves the row.
        Empresa.checkBrowseMode();
        Empresa.prior();
        break;
    case Proximo:
        Empresa.checkBrowseMode();
        Empresa.next();
        break;
    }
    emit estadoMudou();
}

// Expects Empresa to be in edit already: executa() ensures it through habilitado(), PegaToken() by
// starting the edit itself. The colours go in before post() so that they are stored with the same
// record.
void TEmpresa::salvar()
{
    // Black and the system colours (zero or negative) leave the stored colour as it was.
    if (CorRelatorio > 0)
        Empresa.fieldByName("CORRELATORIO").setAsString(QString::number(CorRelatorio));
    if (CorListras > 0)
        Empresa.fieldByName("CORRELATORIO1").setAsString(QString::number(CorListras));
    Empresa.post();
}

void TEmpresa::cancelar()
{
    Empresa.cancel();
    // The colours are not part of the dataset, so cancelling the record does not touch them; they
    // are read again from the restored row.
    leCoresRelatorio();
}

bool TEmpresa::escreveCorTexto(const QString &campo, const Cor &cor)
{
    if (!Empresa.isEditing())
        return false;
    Empresa.fieldByName(campo).setAsString(corParaTexto(cor));
    return true;
}

// A closed dataset, an empty field or text that StringToColor rejects with a DataError gives the
// default Cor, so callers need no error handling for bad stored text.
Cor TEmpresa::corDoCampo(const QString &campo) const
{
    const QString texto = Empresa.active() ? Empresa.fieldByName(campo).asString().trimmed() : QString();
    if (texto.isEmpty())
        return Cor();
    try {
        return StringToColor(texto);
    } catch (const DataError &) {
        return Cor();
    }
}

void TEmpresa::exigeDireitoLogo() const
{
    // Loading a picture starts an edit, so it asks for the same right as the edit button.
    if (!m_podeAlterar) {
        Prompter::current().warning(semDireitoEditar);
        throw SilentAbort();
    }
}

void TEmpresa::CarregaLogo(const QByteArray &imagem)
{
    // Checked here as well as in beforeEdit, because that event does not run when an edit is
    // already open.
    exigeDireitoLogo();
    if (!Empresa.isEditing())
        Empresa.edit();
    Empresa.fieldByName("LOGO").setValue(imagem);
    emit estadoMudou();
}

void TEmpresa::RecortaLogo()
{
    // The empty picture is passed only to reuse the right check and the start of the edit; the
    // field is then set to null, so that no picture is stored rather than an empty one.
    CarregaLogo(QByteArray());
    Empresa.fieldByName("LOGO").setValue(QVariant());
}

// Takes up to 256 characters starting at index 44, by position and without parsing the reply. A
// reply of 300 characters or more gives the full 256, one of 100 gives 56, and one of 44 or fewer
// gives an empty text.
QString TEmpresa::recorteToken(const QString &resposta)
{
    return resposta.mid(44, 256);
}

// Asks the service for a token and posts it in the current company. Each DataError in the request
// is shown to the user and ends the method before the record is touched.
void TEmpresa::PegaToken()
{
    QString token;
    try {
        if (enderecoToken.trimmed().isEmpty())
            throw DataError(QStringLiteral("endereço do serviço de acesso não configurado"));
        HttpCliente http;
        http.http10 = true;
        http.seguirRedirecionamentos = false;
        http.agente = QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)");
        http.cabecalhos = {{"Accept", "application/json"}, {"Content-Encoding", "utf-8"}};
        QJsonObject corpo;
        corpo.insert(QStringLiteral("Username"), usuarioToken);
        corpo.insert(QStringLiteral("Password"), senhaToken);
        corpo.insert(QStringLiteral("Unitid"), 1);
        QString base = enderecoToken.trimmed();
        // Trailing slashes are cut because the path added below starts with its own.
        while (base.endsWith(u'/'))
            base.chop(1);
        const HttpCliente::Resposta r =
            http.post(base + QStringLiteral("/zover/api/access/connect"),
                      QJsonDocument(corpo).toJson(QJsonDocument::Compact), QByteArrayLiteral("application/json"));
        // A failed transfer has no usable status, so it is reported with its own error text before
        // the HTTP status is looked at.
        if (!r.transferiu())
            throw DataError(r.erro);
        if (!r.ok())
            throw DataError(QStringLiteral("HTTP/1.0 %1").arg(r.status));
        token = recorteToken(QString::fromUtf8(r.corpo));
    } catch (const DataError &e) {
        Prompter::current().error(QStringLiteral("Atenção ocorreu um na autenticação ") + e.message());
        return;
    }
    // The token is the service's, not the user's: it is stored whatever the user's rights.
    if (!Empresa.isEditing()) {
        // The flag covers only this edit() and is lowered on both the normal and the exception
        // path; left raised, it would let later edits pass without the right.
        m_semGuarda = true;
        try {
            Empresa.edit();
        } catch (...) {
            m_semGuarda = false;
            throw;
        }
        m_semGuarda = false;
    }
    // TOKEN is a read-only field, hence the protected write. An edit that was already open is
    // reused, so its pending changes are posted together with the token.
    EscreveCampoProtegido(Empresa.fieldByName("TOKEN"), token.isEmpty() ? QVariant() : QVariant(token));
    salvar();
    emit estadoMudou();
}

const QStringList &TEmpresa::UFs()
{
    static const QStringList lista = {
        QStringLiteral("AC-ACRE"),          QStringLiteral("AL-ALAGOAS"),         QStringLiteral("AM-AMAZONAS"),
        QStringLiteral("AP-AMAPÁ"),         QStringLiteral("BA-BAHIA"),           QStringLiteral("CE-CEARÁ"),
        QStringLiteral("ES-ESPÍRITO SANTO"), QStringLiteral("GO-GOIÁS"),          QStringLiteral("MA-MARANHÃO"),
        QStringLiteral("MG-MINAS GERAIS"),  QStringLiteral("MS-MATO GROSSO DO SUL"), QStringLiteral("MT-MATO GROSSO"),
        QStringLiteral("PA-PARÁ"),          QStringLiteral("PR-PARANÁ"),          QStringLiteral("PB-PARAÍBA"),
        QStringLiteral("PE-PERNAMBUCO"),    QStringLiteral("PI-PIAUÍ"),           QStringLiteral("RJ-RIO DE JANEIRO"),
        QStringLiteral("RO-RONDÔNIA"),      QStringLiteral("RN-RIO GRANDE DO NORTE"), QStringLiteral("RR-RORAIMA"),
        QStringLiteral("RS-RIO GRANDE DO SUL"), QStringLiteral("SC-SANTA CATARINA"), QStringLiteral("SE-SERGIPE"),
        QStringLiteral("SP-SÃO PAULO"),     QStringLiteral("TO-TOCANTINS"),
    };
    return lista;
}

// Turns a list entry of UFs() into what is stored: "SP-SÃO PAULO" gives "SP", and "sp" also gives
// "SP". Applying it twice changes nothing, which lets EmpresaBeforePost() use it as a test.
QString TEmpresa::SiglaUF(const QString &texto)
{
    return texto.left(2).toUpper();
}

// Keeps the first letter without changing its case: "Sim" gives "S".
QString TEmpresa::SimNao(const QString &texto)
{
    return texto.left(1);
}

// A colour in the table gives its name: 0x000080 becomes "clMaroon". Others become a dollar sign
// and eight upper-case hexadecimal digits padded with zeros: 0xABCDEF becomes "$00ABCDEF".
QString TEmpresa::corParaTexto(const Cor &cor)
{
    for (const NomeCor &n : NomesCores)
        if (n.bgr == cor.bgr())
            return QString::fromLatin1(n.nome);
    return QStringLiteral("$%1").arg(cor.bgr(), 8, 16, QLatin1Char('0')).toUpper();
}

// Code 1 has no number in its name: it gives "empresa", and 2 gives "empresa2". A closed dataset
// counts as code 0 and also gives "empresa".
QString TEmpresa::tipoImagem() const
{
    const int codigo = Empresa.active() ? Empresa.fieldByName("CODIGO").asInteger() : 0;
    return codigo <= 1 ? QStringLiteral("empresa") : QStringLiteral("empresa") + QString::number(codigo);
}

QString TEmpresa::enderecoAjuda() const
{
    return (ContextoSistema::existe() ? ctx().EnderecoAjuda : QString()) + QStringLiteral("1");
}

void TEmpresa::mostraAtividades(bool visivel)
{
    if (!m_atividades)
        return;
    if (visivel && !m_atividades->active())
        m_atividades->open();
    else if (!visivel && m_atividades->active()) {
        // A pending change in the activity row is settled before the dataset is closed.
        m_atividades->checkBrowseMode();
        m_atividades->close();
    }
}

void TEmpresa::incluiAtividade()
{
    if (!m_atividades || !m_atividades->active())
        return;
    m_atividades->checkBrowseMode();
    m_atividades->append();
}

void TEmpresa::excluiAtividade()
{
    if (!m_atividades || !m_atividades->active() || m_atividades->isEmpty())
        return;
    // A new row that was never posted is simply cancelled, without a question. Only stored rows
    // need the confirmation, and their removal runs the afterDelete reopening.
    if (m_atividades->state() == Dataset::State::Insert) {
        m_atividades->cancel();
        return;
    }
    if (Prompter::current().confirm(QStringLiteral("Excluir Registro?")))
        m_atividades->remove();
}

// Needs a current context whose sgbd is already set, since the pointer is dereferenced before
// anything else runs.
TEmpresa::TEmpresa(QObject *parent) : TEmpresa(*ContextoSistema::atual().sgbd, parent)
{
}

Database *TEmpresa::Imagens() const
{
    return m_sgbd.Imagens();
}
