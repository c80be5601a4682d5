#pragma once

#include "registers/CadastroSimples.h"

// The cost-centre register: the family's whole-list register over CCUSTO with the defaults of
// a new cost centre, the renumbering check against the documents that carry the code, the
// delete check against exits, the client/supplier of the cost centre and its listing.
class TCad_CCusto : public CadastroSimples {
    Q_OBJECT
public:
    explicit TCad_CCusto(Transaction &tr, QObject *parent = nullptr);
    ~TCad_CCusto() override;

    // Whether the logged user may type a new code (per-user parameter ModificarNumeroCCusto).
    static bool PodeMudarCodigo();

    // The listing: all cost centres but 0 and 1, or the active ones ("Som. Ativos?").
    bool SomenteAtivos = false;
    ReportDocument Imprime() { return ImprimeListagem(SomenteAtivos); }

    // The client/supplier lookup: the chosen code is saved at once.
    void BotaoConsulta(const QString &campo) override;
    // Exits first, with their own message, then the other documents; before the question.
    void ConfereExclusao() override;
    // F3: the cost-centre lookup; the list goes to the chosen code.
    void SpeedButton1Click();

    void CustoAfterInsert(Dataset &ds);
    void CustoBeforeEdit(Dataset &ds);
    void CustoBeforePost(Dataset &ds);
    void CustoBeforeDelete(Dataset &ds);
    void CustoCLIFORValidate(Field &f);

private:
    // The code the row had when editing last began; 0 at first.
    QVariant m_codigoEdicao = 0;
};
