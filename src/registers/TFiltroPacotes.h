#pragma once

#include "registers/OpcoesPacotes.h"

#include "reportkit/FiltroRelatorio.h"

#include <memory>
#include <optional>

class TListaKits;
class TRelPacoteGeral;

// "Filtro de Pacotes": the kit register's filter for its general report by plan (kind "1") and
// its kit list (any other kind). The caller sets `w_Tipo`, `w_Pacote` and the "Listar Todos
// Pacotes" box, then shows it. The plan choice follows the central plan list (TDados'
// `Convenio`), whose current row also prices the materials. Each report is created on its
// first output and kept for the run.
class TFiltroPacotes : public FiltroRelatorio {
    Q_OBJECT
public:
    static const QStringList Grupos;

    explicit TFiltroPacotes(TDados &dados, QObject *parent = nullptr);
    explicit TFiltroPacotes(QObject *parent = nullptr);
    ~TFiltroPacotes() override;

    QString w_Tipo;
    QString w_Pacote;

    // " Convênio ": "Todos", the plan box and the plan list.
    bool TodosConvenios = true;
    QString w_Convenio;
    const std::vector<ItemLookup> &itensConvenio() const { return m_itensConvenio; }
    int indiceConvenio() const;
    // Leaving the plan box: the list takes the typed code.
    void w_ConvenioExit(const QString &texto);
    // Choosing in the list (or a plan picked with F1): its code goes into the box.
    void ConvenioEscolhido(int indice);
    void ConvenioDaConsulta(int codigo);
    void TodosConveniosClick(bool marcado);

    bool ListarProcedimentos = true;
    bool ListarMatMed = true;
    bool ComValor = true;
    bool ListarTodosPacotes = false;
    bool ListarTodosPacotesVisivel = true;
    QString Grupo = QStringLiteral("Todos");
    QString Simpro = QStringLiteral("0");
    QString Brasindice = QStringLiteral("0");

    // The options the dialog's controls give; DataError for a percentage or a code that is no
    // number.
    OpcoesPacotes Opcoes() const;

    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

    TRelPacoteGeral *relPacoteGeral() const { return m_geral.get(); }
    TListaKits *listaKits() const { return m_lista.get(); }

private:
    void leConvenios();
    void posicionaConvenio();

    std::vector<ItemLookup> m_itensConvenio;
    std::unique_ptr<TRelPacoteGeral> m_geral;
    std::unique_ptr<TListaKits> m_lista;
};
