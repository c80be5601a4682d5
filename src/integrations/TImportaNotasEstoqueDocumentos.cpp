// The documents of the listed entries: the tab's owner keys, and "Importar Imagem", which
// passes an entry's scanned documents to the finance title made from it.

#include "integrations/TImportaNotasEstoque.h"

#include "base/Prompter.h"
#include "core/TDados.h"
#include "core/TExterno.h"
#include "core/TSGBD.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

// Builds the owner keys under which an entry's documents are filed, and runs the image import in
// one of two ways. With an external stock database configured, the finance title is found by
// NUMEROSTK and the external image rows are copied into TImag with that title as their new owner.
// Without one, no image is copied: a title of the same supplier and document number only receives
// the entry's number in NUMEROSTK. Both ways start from the current row of Entradas.
QStringList TImportaNotasEstoque::chavesDocumentos() const
{
    return {QStringLiteral("EST1") + valorAtual("NUMERO").toString(),
            QStringLiteral("CONTACAO") + valorAtual("AUTORIZA").toString()};
}

void TImportaNotasEstoque::ImportarImagemClick()
{
    Prompter &p = Prompter::current();
    if (!Entradas.active() || Entradas.isEmpty())
        return;
    const QVariant numero = valorAtual("NUMERO");
    Transaction &financeiro = *m_dados.sgbd().TransFinanceiro();
    Dataset &cpr1 = m_dados.CPR1();
    cpr1.close();
    cpr1.open();

    if (temExterno()) {
        if (valorAtual("IMPORTADA").toString() != u"SIM") {
            p.warning(QStringLiteral("Nota Fiscal deve estar importada para realizar transferência de imagens"));
            return;
        }
        Query busca(financeiro);
        busca.setSql(QStringLiteral("SELECT NUMEROCPR \nFROM CPR1\nWHERE NUMEROSTK = :NUMERO"));
        busca.setParam(QStringLiteral("NUMERO"), numero);
        const QVariant titulo = busca.singleValue();
        // An entry without a title in CPR1 ends here with no message.
        if (!titulo.isValid() || titulo.isNull())
            return;
        const QString tipoTitulo = QStringLiteral("CPR") + titulo.toString();
        TImag.close();
        TImag.setParam(QStringLiteral("tipo"), tipoTitulo);
        TImag.open();
        // Stops a second run from adding the same documents to the title twice.
        if (!TImag.isEmpty()) {
            p.warning(QStringLiteral("Já Existem imagens importadas para este documento"));
            return;
        }
        Dataset &origem = externo().TabImagens();
        origem.close();
        // The owner key changes with the copy: rows read under "EST1" plus the entry number are
        // stored under "CPR" plus the title number, so entry 57 with title 1234 goes from "EST157"
        // to "CPR1234".
        origem.setParam(QStringLiteral("tipo"), QStringLiteral("EST1") + numero.toString());
        origem.open();
        UnidadeDeTrabalho unidade(TImag.transaction());
        for (origem.first(); !origem.eof(); origem.next()) {
            TImag.append();
            for (const char *campo : {"NOME", "IMAGEM", "DESCRICAO", "ARQUIVO", "LOCAL", "EXTENSAO"})
                TImag.fieldByName(QLatin1String(campo)).setValue(origem.fieldByName(QLatin1String(campo)).value());
            TImag.fieldByName("TIPO").setValue(tipoTitulo);
            TImag.post();
            // One by one: a copy stopped midway keeps what was copied.
            unidade.confirmaAteAqui();
        }
        unidade.confirma();
        origem.close();
        p.information(QStringLiteral("Imagens importadas com sucesso"));
        return;
    }

    Query busca(financeiro);
    // Several titles may share supplier and document number; the order makes the lowest title
    // number win.
    busca.setSql(QStringLiteral("SELECT FIRST 1 NUMEROCPR FROM CPR1\n"
                                "WHERE CLIFOR = :CLIFOR AND DOCUMENTO = :DOCUMENTO\n"
                                "ORDER BY NUMEROCPR"));
    busca.setParam(QStringLiteral("CLIFOR"), valorAtual("CLIFOR"));
    busca.setParam(QStringLiteral("DOCUMENTO"), valorAtual("NUMERONF"));
    const QVariant titulo = busca.singleValue();
    if (!titulo.isValid() || titulo.isNull()) {
        p.warning(QStringLiteral("Não foi Encontrado nenhum CPR para importação!\r"
                                 "Para realizar a importação é necessário que exista\r"
                                 "no sistema lançado um título do mesmo fornecedor e\r"
                                 "com o mesmo número do documento"));
        return;
    }
    // Through the shared title dataset, so the title's own rules (settled, exported) hold.
    cpr1.close();
    QStringList &sql = cpr1.selectSql();
    // The statement is padded so that index 3 exists before it is overwritten: one of two lines
    // first gains two empty ones. The WHERE line then narrows the dataset to the single title to
    // be edited.
    while (sql.size() < 4)
        sql << QString();
    sql[3] = QStringLiteral("WHERE CPR1.NUMEROCPR = :NUMEROCPR_POSTADO");
    cpr1.setParam(QStringLiteral("NUMEROCPR_POSTADO"), titulo);
    cpr1.open();
    cpr1.edit();
    cpr1.fieldByName("NUMEROSTK").setValue(numero);
    cpr1.post();
    p.information(QStringLiteral("Importação de Imagem Realizada com Sucesso\rC.P.R nº ") + titulo.toString());
}
