// The partner register's prints (cover, data sheet, client statement), the payers file for
// bank collection and the e-mail button.

#include "registers/TCadastro_CliFor.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/ServicosExternos.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "impressora/Cp1252.h"
#include "registers/TCapaBoleto.h"
#include "registers/TExtratoCliForPaisagem2.h"
#include "registers/TListaDadosFornecedor.h"
#include "report/ReportDocument.h"

#include <QSaveFile>

namespace {

// Null when no program context exists; the print objects below are then built with that null.
TDados *dadosDoPrograma()
{
    return ContextoSistema::existe() ? ContextoSistema::atual().dados : nullptr;
}

// Turns the nullable pointer into a reference by throwing DataError on null, so callers stop here
// and not at the first query.
Database &financeiroOuRecusa(Database *financeiro)
{
    if (!financeiro)
        throw DataError(QStringLiteral("O banco de dados financeiro não está configurado"));
    return *financeiro;
}

} // namespace

// A blank tax number is no tax number: such clients cannot be collected from either.
const QString TCadastro_CliFor::SqlSacados = QStringLiteral(
    "SELECT NOME,CGC,ENDERECO,NUMERO,BAIRRO,CEP,CIDADE,UF,EMAIL FROM CADASTRO\n"
    "WHERE (CGC IS NOT NULL) AND (TRIM(CGC) <> '') AND (ATIVO='S') AND TIPO= 'Cliente' ");

// Built on the first request and kept, so later prints reuse the same object.
TCapaBoleto &TCadastro_CliFor::CapaBoleto()
{
    if (!m_capa)
        m_capa = std::make_unique<TCapaBoleto>(m_trZelva, dadosDoPrograma());
    return *m_capa;
}

TListaDadosFornecedor &TCadastro_CliFor::ListaDadosFornecedor()
{
    if (!m_ficha)
        m_ficha = std::make_unique<TListaDadosFornecedor>(m_trZelva, m_financeiro, dadosDoPrograma());
    return *m_ficha;
}

// Like the other two getters, but the finance check runs before m_trFin is dereferenced. When it
// throws, m_extrato stays empty and the next call checks again.
TExtratoCliForPaisagem2 &TCadastro_CliFor::ExtratoCliFor()
{
    if (!m_extrato) {
        financeiroOuRecusa(m_financeiro);
        m_extrato = std::make_unique<TExtratoCliForPaisagem2>(*m_trFin, dadosDoPrograma());
    }
    return *m_extrato;
}

ReportDocument TCadastro_CliFor::ImprimirCapaBoletoClick()
{
    const qint64 codigo = CodigoAtual();
    // The data sheet needs its partner opened before prepara, which takes no code; the cover
    // receives the code directly.
    if (FichaCadastro) {
        TListaDadosFornecedor &ficha = ListaDadosFornecedor();
        ficha.AbirTabForcenedor(codigo);
        return ficha.prepara();
    }
    return CapaBoleto().prepara(codigo);
}

ReportDocument TCadastro_CliFor::ImprimirClick(qint64 cliente)
{
    return ExtratoCliFor().prepara(cliente);
}

// Fixed-width line: 30, 2, 14, 40, 12, 8, 15, 2, 1 and 120 characters, 244 in all when each value
// fits its column. Street and number share one column: "RUA A " and " 12" become "RUA A,12", and
// the comma stays even when both are empty.
QString TCadastro_CliFor::LinhaSacado(const QString &nome, const QString &cgc, const QString &endereco,
                                      const QString &numero, const QString &bairro, const QString &cep,
                                      const QString &cidade, const QString &uf, const QString &email)
{
    return CompletaDireita(nome, 30) + QStringLiteral("PJ") + CompletaDireita(cgc, 14)
           + CompletaDireita(endereco.trimmed() + u',' + numero.trimmed(), 40) + CompletaDireita(bairro, 12)
           + CompletaDireita(cep, 8) + CompletaDireita(cidade, 15) + CompletaDireita(uf, 2) + u' '
           + CompletaDireita(email.left(120), 120);
}

// Returns the number of lines written, or -1 when no file name was chosen. The finance database is
// checked first, so nobody picks a file for an export that cannot run.
int TCadastro_CliFor::BitBtn1Click(const QString &arquivo)
{
    Database &financeiro = financeiroOuRecusa(m_financeiro);
    const QString destino = arquivo.isEmpty()
                                ? Prompter::current().saveFileName(QString(), QStringLiteral("Arquivo Texto (*.TXT)"),
                                                                   QStringLiteral("EXPORTA_SACADO.TXT"))
                                : arquivo;
    if (destino.isEmpty())
        return -1;
    // Written whole or not at all: a half-written file would be sent to the bank as it is.
    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly))
        throw DataError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(destino, f.errorString()));
    // A read of its own, ended on return.
    Transaction tr(financeiro);
    Query q(tr);
    q.setSql(SqlSacados);
    int linhas = 0;
    for (q.open(); !q.eof(); q.next()) {
        // Reads by position: 0 is NOME and 8 is EMAIL, so the column order of SqlSacados and the
        // parameter order of LinhaSacado must change together.
        auto v = [&q](int i) { return q.value(i).toString(); };
        f.write(Cp1252::linha(LinhaSacado(v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8))));
        ++linhas;
    }
    q.close();
    // Only commit puts the file under its final name; an exception in the loop above leaves an
    // existing file untouched.
    if (!f.commit())
        throw DataError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(destino, f.errorString()));
    Prompter::current().information(QStringLiteral("Exportação Concluida"));
    return linhas;
}

void TCadastro_CliFor::mandaemailClick()
{
    // An empty dataset still passes while it is being edited, because a new record not yet saved
    // may already hold an address.
    if (!Fornec.active() || (Fornec.isEmpty() && !Fornec.isEditing()))
        return;
    const QString email = Fornec.fieldByName("EMAIL").asString().trimmed();
    if (email.isEmpty())
        return;
    AbreEnderecoNoSistema(QStringLiteral("mailto:") + email);
}
