// The public tax-number (CNPJ) and postal-code (CEP) services: filling a new partner on leaving
// the CNPJ box, refreshing one partner or all of them, and the address of a typed CEP.

#include "registers/TCadastro_CliFor.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/FuncoesTexto.h"
#include "core/FuncoesValidacao.h"
#include "core/Parametros.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"

#include <QThread>

#include <memory>

#include <vector>

namespace {

// Fetches public registry data over HTTP and writes it into the Fornec record. ConsultaCnpj gets
// the answer, ValorChaveJSON picks single values out of it through LeitorJson, and
// preencheDaReceita cleans, cuts and stores them. Leaving the CNPJ box fills a partner being
// inserted and does not post it, while the double click and the run over all partners go through
// atualizaDaReceita, which posts. The m_escritaDoPrograma flag ties the two services together:
// while it is set, a CEP written from the CNPJ answer starts no CEP lookup.
const QString SemComunicacao = QStringLiteral("Sem Comunicação com a Receita da Fazenda. Incluir dados manualmente");
const QString ErroAtualizacao = QStringLiteral("Erro na atualização de dados");

// Reads a JSON text in document order, which a parsed object would not keep: the first pair of
// a name wins, searching nested objects before the pairs after them.
class LeitorJson {
public:
    // Only a reference to the text is kept, so the string must outlive the reader; a temporary
    // would leave it dangling.
    explicit LeitorJson(const QString &texto) : m_t(texto) {}

    // The object starting here; the value found, or nothing.
    std::optional<QString> procuraObjeto(const QString &chave)
    {
        espacos();
        if (!consome(u'{'))
            throw DataError(QStringLiteral("JSON"));
        espacos();
        if (consome(u'}'))
            return std::nullopt;
        for (;;) {
            espacos();
            const QString nome = texto();
            espacos();
            if (!consome(u':'))
                throw DataError(QStringLiteral("JSON"));
            espacos();
            // A nested object is searched but its own name is never compared, so a key that names
            // an object is not found by that name. When the nested search finds nothing, the
            // cursor stands after its closing brace and the loop goes on.
            if (olha() == u'{') {
                if (auto achado = procuraObjeto(chave))
                    return achado;
            } else {
                // The value is read before the name is compared, because the cursor has to move
                // past it either way. A matching name whose value is null or an array ends the
                // search with empty text.
                const QString valor = valorComoTexto();
                if (nome.trimmed().compare(chave, Qt::CaseInsensitive) == 0)
                    return valor;
            }
            espacos();
            // After a comma the loop demands another quoted name, so a trailing comma as in
            // {"a":1,} is an error. Text after a found value is never read, so damage there goes
            // unnoticed.
            if (consome(u','))
                continue;
            if (consome(u'}'))
                return std::nullopt;
            throw DataError(QStringLiteral("JSON"));
        }
    }

private:
    // Past the end this gives a null QChar, which equals none of the expected marks, so consome
    // fails there without an index out of range.
    QChar olha() const { return m_i < m_t.size() ? m_t.at(m_i) : QChar(); }
    bool consome(QChar c)
    {
        if (olha() != c)
            return false;
        ++m_i;
        return true;
    }
    void espacos()
    {
        while (m_i < m_t.size() && m_t.at(m_i).isSpace())
            ++m_i;
    }

    // Expects the cursor on the opening quote and leaves it just after the closing one; text that
    // ends before that quote is an error.
    QString texto()
    {
        if (!consome(u'"'))
            throw DataError(QStringLiteral("JSON"));
        QString s;
        while (m_i < m_t.size()) {
            const QChar c = m_t.at(m_i++);
            if (c == u'"')
                return s;
            if (c != u'\\') {
                s += c;
                continue;
            }
            if (m_i >= m_t.size())
                break;
            const QChar e = m_t.at(m_i++);
            switch (e.unicode()) {
            case 'n': s += u'\n'; break;
            case 't': s += u'\t'; break;
            case 'r': s += u'\r'; break;
            case 'b': s += u'\b'; break;
            case 'f': s += u'\f'; break;
            case 'u': {
                bool ok = false;
                const ushort u = m_t.mid(m_i, 4).toUShort(&ok, 16);
                if (!ok)
                    throw DataError(QStringLiteral("JSON"));
                m_i += 4;
                s += QChar(u);
                break;
            }
            // Covers the escapes that stand for themselves: the quote, the backslash and the
            // slash.
            default: s += e; break;
            }
        }
        throw DataError(QStringLiteral("JSON"));
    }

    // Scalars as their text (null as empty); arrays and objects skipped, given as empty.
    QString valorComoTexto()
    {
        const QChar c = olha();
        if (c == u'"')
            return texto();
        if (c == u'[' || c == u'{') {
            pula();
            return {};
        }
        // Numbers, true, false and null have no quotes, so they run up to a comma, a closing
        // bracket or a space: from 12.5} the text is "12.5" and the brace is left for the caller.
        const qsizetype inicio = m_i;
        while (m_i < m_t.size() && m_t.at(m_i) != u',' && m_t.at(m_i) != u'}' && m_t.at(m_i) != u']'
               && !m_t.at(m_i).isSpace())
            ++m_i;
        const QString bruto = m_t.mid(inicio, m_i - inicio);
        if (bruto.isEmpty())
            throw DataError(QStringLiteral("JSON"));
        // Only the bare word null becomes empty; a quoted "null" has already returned above as
        // ordinary text.
        return bruto == u"null" ? QString() : bruto;
    }

    // One counter serves both bracket kinds. In [1,{"a":"]"}] it goes 1, 2, 1, 0 and stops after
    // the last bracket; the one inside the quotes is not counted, because texto consumes whole
    // strings.
    void pula()
    {
        int nivel = 0;
        while (m_i < m_t.size()) {
            const QChar c = olha();
            if (c == u'"') {
                texto();
                continue;
            }
            ++m_i;
            if (c == u'[' || c == u'{')
                ++nivel;
            else if ((c == u']' || c == u'}') && --nivel == 0)
                return;
        }
        throw DataError(QStringLiteral("JSON"));
    }

    const QString &m_t;
    qsizetype m_i = 0;
};

} // namespace

// A missing name, a null value and malformed text all come back as an empty string, so callers
// cannot tell them apart.
QString TCadastro_CliFor::ValorChaveJSON(const QByteArray &json, const QString &chave)
{
    // The services answer in UTF-8: "SÃO PAULO" must reach the record as it was written.
    const QString texto = QString::fromUtf8(json);
    try {
        LeitorJson leitor(texto);
        return leitor.procuraObjeto(chave.trimmed()).value_or(QString());
    } catch (const DataError &) {
        return {};
    }
}

// The cut to 11 characters comes last: made first, "(31) 98765-4321" would lose its final digits
// to the punctuation.
QString TCadastro_CliFor::LimpaTelefone(const QString &telefone)
{
    QString t = telefone;
    for (QChar c : {QChar(u'('), QChar(u')'), QChar(u'-')})
        t = TiraCaractere(t, c);
    t = TiraEspacos(TiraEspacoDuplo(t));
    return t.left(11);
}

// The punctuation goes before the caller's cut to eight characters; the other way round,
// "30.130-000" would be cut to "30.130-0".
QString TCadastro_CliFor::LimpaCep(const QString &cep)
{
    return TiraCaractere(TiraCaractere(cep, u'.'), u'-');
}

std::optional<QByteArray> TCadastro_CliFor::ConsultaCnpj(const QString &cnpj) const
{
    QString base = Servicos.urlCnpj;
    // The configured address may end in slashes or not; the path added below brings its own.
    while (base.endsWith(u'/'))
        base.chop(1);
    const HttpCliente::Resposta r = Http.get(base + QStringLiteral("/v1/cnpj/") + cnpj.trimmed());
    if (!r.ok())
        return std::nullopt;
    // The service reports a refused or unknown number inside a successful answer.
    if (ValorChaveJSON(r.corpo, QStringLiteral("status")).compare(u"ERROR", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return r.corpo;
}

void TCadastro_CliFor::preencheDaReceita(const QByteArray &resposta, bool novo)
{
    auto valor = [&resposta](const char *chave) { return ValorChaveJSON(resposta, QString::fromLatin1(chave)); };
    auto campo = [this](const char *nome) -> Field & { return Fornec.fieldByName(QString::fromLatin1(nome)); };
    // A new partner takes every column of the answer; a refresh fills only what is empty.
    auto poe = [&](const char *coluna, const QString &v, bool sempre) {
        Field &f = campo(coluna);
        // In a refresh a filled column is kept unless sempre is set, as it is for UF and CIDADE.
        // With UF "SP" on record, an answer of "MG" replaces it, while a filled FANTASIA stays.
        if (!novo && !sempre && !(f.isNull() || f.asString().trimmed().isEmpty()))
            return;
        // A refresh never erases: a value absent from the answer leaves the column alone. For a
        // new partner the same absence stores null.
        if (!novo && v.isEmpty())
            return;
        f.setValue(v.isEmpty() ? QVariant() : QVariant(v));
    };
    // Keeps FornecCEPValidate from looking up the CEP written below. It is a plain flag and not a
    // counter, so a nested section would clear it for the outer one.
    m_escritaDoPrograma = true;
    try {
        if (novo)
            poe("NOME", valor("nome").left(56), true);
        poe("FANTASIA", valor("fantasia").left(40), false);
        poe("UF", valor("uf").left(2), true);
        poe("ENDERECO", valor("logradouro").left(50), false);
        poe("NUMERO", valor("numero").left(10), false);
        poe("TELEFONE", LimpaTelefone(valor("telefone")), false);
        poe("REFERC", valor("complemento").left(120), false);
        poe("BAIRRO", valor("bairro").left(25), false);
        poe("CIDADE", valor("municipio").left(25), true);
        poe("CEP", LimpaCep(valor("cep")).left(8), false);
        poe("EMAIL", valor("email").left(100), false);
        campo("TIPOPESSOA").setAsString(QStringLiteral("J"));
    } catch (...) {
        // The flag must also drop on failure, or every CEP typed afterwards would be ignored.
        m_escritaDoPrograma = false;
        throw;
    }
    m_escritaDoPrograma = false;
}

// False is returned only for an invalid number. An empty box, a duplicate or a failed lookup
// returns true, so the user can go on and type the data by hand.
bool TCadastro_CliFor::w_CNPJExit(const QString &cnpj)
{
    const QString t = cnpj.trimmed();
    Prompter &p = Prompter::current();
    if (!t.isEmpty()) {
        bool valido = false;
        // A DataError from ValidaCNPJ leaves valido false, so it counts as an invalid number and
        // does not escape the handler.
        try {
            valido = ValidaCNPJ(t);
        } catch (const DataError &) {
        }
        if (!valido) {
            p.warning(QStringLiteral("C.N.P.J. Inválido"));
            return false;
        }
    }
    emit mudou();
    if (Fornec.state() != Dataset::State::Insert)
        return true;
    // The duplicate check comes before the service, so a partner reported as duplicate costs no
    // request.
    if (duplicadoCnpj(t, true)) {
        emit mudou();
        return true;
    }
    if (t.isEmpty() || parametro(QStringLiteral("IntegracaoReceita")) != u"S")
        return true;
    const std::optional<QByteArray> resposta = ConsultaCnpj(t);
    if (!resposta) {
        p.error(SemComunicacao);
        return true;
    }
    preencheDaReceita(*resposta, true);
    emit mudou();
    return true;
}

bool TCadastro_CliFor::atualizaDaReceita(const QString &cnpj)
{
    // The service is asked before the record is put in edit, so a failed request leaves the record
    // as it was.
    const std::optional<QByteArray> resposta = ConsultaCnpj(cnpj);
    if (!resposta) {
        Prompter::current().error(SemComunicacao);
        return false;
    }
    try {
        if (!Fornec.isEditing())
            Fornec.edit();
        preencheDaReceita(*resposta, false);
        // Straight through the dataset: the finance copy and the commit run, the toolbar's
        // save checks do not.
        Fornec.post();
    } catch (const std::exception &) {
        // Nothing is cancelled here; Label11DblClick drops an edit left open before it moves to
        // the next partner.
        Prompter::current().error(ErroAtualizacao);
        return false;
    }
    emit mudou();
    return true;
}

void TCadastro_CliFor::w_CNPJDblClick(const QString &cnpj)
{
    const QString t = cnpj.trimmed();
    if (!t.isEmpty()) {
        bool valido = false;
        try {
            valido = ValidaCNPJ(t);
        } catch (const DataError &) {
        }
        if (!valido) {
            Prompter::current().warning(QStringLiteral("C.N.P.J. Inválido"));
            return;
        }
    }
    emit mudou();
    if (t.isEmpty())
        return;
    atualizaDaReceita(t);
}

void TCadastro_CliFor::Label11DblClick()
{
    if (!m_financeiro)
        return;
    // All codes are read first, so the read transaction is not held open through the pauses,
    // requests and posts of the loop below.
    std::vector<qint64> codigos;
    {
        // A read of its own, ended with the block.
        Transaction tr(*m_financeiro);
        Query q(tr);
        q.setSql(QStringLiteral("SELECT FORNECEDOR FROM CADASTRO"));
        for (q.open(); !q.eof(); q.next())
            codigos.push_back(q.value(0).toLongLong());
    }
    for (qint64 codigo : codigos) {
        // An edit still open at this point is discarded, whether left by a failed refresh or
        // already open when the run began.
        if (Fornec.isEditing())
            Fornec.cancel();
        emit mudou();
        if (!AbreFornecedor(codigo))
            continue;
        const QString cnpj = Fornec.fieldByName("CGC").asString().trimmed();
        if (cnpj.isEmpty())
            continue;
        // The pause precedes each request to space the calls out. Partners without a number were
        // skipped above and cost no wait; with no espera function set there is no pause.
        if (espera)
            espera(Servicos.pausaCnpjMs);
        // The result is ignored on purpose of the flow: a failure has shown its own message, and
        // the run continues with the next partner.
        atualizaDaReceita(cnpj);
    }
    if (Fornec.isEditing())
        Fornec.cancel();
    emit mudou();
}

void TCadastro_CliFor::FornecCEPValidate(Field &f)
{
    // Only a CEP that does not come from the program's own writes gets as far as the lookup.
    if (m_escritaDoPrograma)
        return;
    const QString cep = f.asString().trimmed();
    if (cep.isEmpty())
        return;
    m_cep->consulta(Http, Servicos.urlCep, cep);
}
